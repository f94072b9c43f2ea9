// The simulator's messages read by the sounder program's own parser, the random walk's limits, and
// the dialog's rate and port.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <string>

#include "platform/paths.h"
#include "platform/registry.h"
#include "next_modal.h"
#include "pty_pair.h"
#include "screenshot.h"
#include "test_support.h"
#include "simulator/pulse_simulator.h"
#include "simulator/ui/ondrevar_dlg.h"
#include "sounder/echo_device_ctrl.h"

using simulator::CPulseSimulator;
using sounder::CESPulse;

namespace {

// What the sounder program made of the bytes: the records in order, with their depths.
struct Parsed {
    std::vector<CESPulse> records;
    std::vector<float> depths;
};

Parsed parse(sounder::CEchoDeviceCtrl& echo, const std::string& bytes)
{
    echo.OnGetData(bytes.data(), bytes.size());
    echo.ApartMsg();
    Parsed out;
    CESPulse record;
    float depth = 0;
    while (echo.TakePulse(record, depth)) {
        out.records.push_back(record);
        out.depths.push_back(depth);
    }
    return out;
}

TEST(Simulator, TextAndBinaryMessagesAreWhatTheSounderProgramReads)
{
    std::srand(7);
    CPulseSimulator sim;
    sounder::CEchoDeviceCtrl echo; // the sounder's defaults: draft 0.5 m, 1480 m/s, range grade 1
    std::string stream;
    std::vector<CESPulse> sent;
    for (int tick = 0; tick < 200; ++tick) {
        sim.RandomWalk(std::time_t(1555070400 + tick / 7));
        sim.MakeProfile();
        sent.push_back(sim.m_Pulse);
        stream += tick % 3 == 2 ? sim.PulseBinary() : sim.PulseText();
    }
    // The line delivers the bytes in pieces that do not respect message boundaries.
    Parsed parsed;
    for (std::size_t at = 0; at < stream.size(); at += 97) {
        Parsed part = parse(echo, stream.substr(at, 97));
        parsed.records.insert(parsed.records.end(), part.records.begin(), part.records.end());
        parsed.depths.insert(parsed.depths.end(), part.depths.begin(), part.depths.end());
    }
    ASSERT_EQ(parsed.records.size(), sent.size());

    for (std::size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(i);
        const CESPulse& want = sent[i];
        const CESPulse& got = parsed.records[i];
        const bool binary = i % 3 == 2;
        EXPECT_EQ(got.kind(), CESPulse::kPulse);
        EXPECT_EQ(got.first(0), want.first(0));
        EXPECT_FLOAT_EQ(parsed.depths[i], want.first(0) / 100.0f);
        int n = 1;
        for (; n < CESPulse::kEntries - 1 && !(want.second(n) == 0 && want.second(n + 1) == 0); ++n) {
            if (binary) {
                // Sample indices and intensity sixths: a centimetre and three units at most.
                EXPECT_NEAR(got.first(n), want.first(n), 1) << n;
                EXPECT_NEAR(got.second(n), want.second(n), 3) << n;
            } else {
                EXPECT_EQ(got.first(n), want.first(n)) << n;
                EXPECT_EQ(got.second(n), want.second(n)) << n;
            }
        }
        // Both echoes and the gap between them were sent, nothing behind them.
        EXPECT_GT(n, 10);
        for (int k = n; k < CESPulse::kEntries; ++k)
            EXPECT_EQ(got.second(k), 0) << k;
    }
}

TEST(Simulator, TheRandomWalkStaysInItsLimits)
{
    std::srand(11);
    CPulseSimulator sim;
    float lowest = sim.m_fDepth, highest = sim.m_fDepth;
    for (int tick = 0; tick < 20000; ++tick) {
        sim.RandomWalk(std::time_t(1555070400 + tick / 2));
        sim.MakeProfile();
        ASSERT_GE(sim.m_fDepth, 5.0f) << tick;
        ASSERT_LE(sim.m_fDepth, 25.0f) << tick;
        ASSERT_GE(sim.m_fPulseWidth, 0.8f) << tick;
        ASSERT_LE(sim.m_fPulseWidth, 3.0f) << tick;
        ASSERT_GE(sim.m_nIntensity, 20) << tick;
        ASSERT_LE(sim.m_nIntensity, 100) << tick;
        // Entry 0 is the depth; every echo sample has an intensity in its echo's range.
        ASSERT_EQ(sim.m_Pulse.first(0), std::uint16_t(int(sim.m_fDepth * 100)));
        for (int k = 1; k <= sim.SentEntries(); ++k) {
            const int v = sim.m_Pulse.second(k);
            ASSERT_TRUE(v == 0 || (v >= 5 && v <= 100)) << tick << " " << k << " " << v;
        }
        lowest = std::min(lowest, sim.m_fDepth);
        highest = std::max(highest, sim.m_fDepth);
    }
    // It wanders over the range, not about one spot.
    EXPECT_LT(lowest, 7.0f);
    EXPECT_GT(highest, 20.0f);

    // A depth step replaces the walk of the depth; typed values stand when the walk is off.
    sim.m_fDepth = 10.0f;
    sim.m_nDepthStep = 25;
    sim.RandomWalk(1555070400);
    EXPECT_FLOAT_EQ(sim.m_fDepth, 10.25f);
    sim.m_bRandom = false;
    sim.m_fPulseWidth = 2.5f;
    sim.RandomWalk(1555070400);
    EXPECT_FLOAT_EQ(sim.m_fDepth, 10.25f);
    EXPECT_FLOAT_EQ(sim.m_fPulseWidth, 2.5f);
}

TEST(Simulator, DialogTicksAtTheStoredRateOnTheStoredPort)
{
    QTemporaryDir dir;
    platform::paths::setConfigDir(dir.path().toStdString());
    const char* key = "Software\\Ondrevar\\Ondrevar";
    using platform::registry::Root;
    testsupport::PtyPair pty(1); // COM1, the first entry of the port list
    ASSERT_TRUE(pty.ok());
    platform::registry::writeString(Root::CurrentUser, key, "COM Port", "0");

    // The rate is limited to 0.1 to 20 messages a second; text that does not parse is the lowest.
    struct Case {
        const char* stored;
        int periodMs;
    } cases[] = {{"7", 142}, {"2.0", 500}, {"50", 50}, {"0.01", 10000}, {"abc", 10000}};
    for (const Case& c : cases) {
        platform::registry::writeString(Root::CurrentUser, key, "Frequency", c.stored);
        simulator::COndrevarDlg dialog;
        EXPECT_EQ(dialog.TickPeriodMs(), c.periodMs) << c.stored;
    }

    // One tick is one message on the line, in the form the profile chose.
    for (const char* binary : {"0", "1"}) {
        platform::registry::writeString(Root::CurrentUser, key, "Binary Msg", binary);
        simulator::COndrevarDlg dialog;
        pty.drain(0);
        dialog.OnTimer();
        const std::string want = *binary == '1' ? dialog.Simulator().PulseBinary() : dialog.Simulator().PulseText();
        EXPECT_EQ(pty.receive(want.size()), want) << binary;
        sounder::CEchoDeviceCtrl echo;
        EXPECT_EQ(parse(echo, want).records.size(), 1u);
    }
    {
        simulator::COndrevarDlg dialog;
        dialog.OnTimer();
        dialog.show();
        EXPECT_FALSE(testsupport::saveScreenshot(dialog, "ondrevar_dialog").isEmpty());
    }
    platform::paths::setConfigDir({});
}

// What the sounder program sends comes into the log box as it came; a log that holds more than
// 1024 characters starts again from empty with the next text.
TEST(Simulator, TheLogShowsWhatTheSounderProgramSends)
{
    QTemporaryDir dir;
    platform::paths::setConfigDir(dir.path().toStdString());
    platform::registry::writeString(platform::registry::Root::CurrentUser, "Software\\Ondrevar\\Ondrevar", "COM Port", "0");
    testsupport::PtyPair pty(1);
    ASSERT_TRUE(pty.ok());
    simulator::COndrevarDlg dialog;
    dialog.show();
    auto* box = dialog.findChild<QPlainTextEdit*>(QStringLiteral("log"));
    ASSERT_NE(box, nullptr);

    ASSERT_TRUE(pty.send("$ESOPEN\r\n$ESHAND\r\n"));
    EXPECT_TRUE(testsupport::waitFor([&] { return dialog.LogText() == QStringLiteral("$ESOPEN\r\n$ESHAND\r\n"); }))
        << dialog.LogText().toStdString();
    EXPECT_EQ(box->toPlainText(), QStringLiteral("$ESOPEN\n$ESHAND\n"));

    // The port may hand the long text over in pieces; what stands before the next text decides.
    std::string filler(1100, 'x');
    filler += "END\r\n";
    ASSERT_TRUE(pty.send(filler));
    ASSERT_TRUE(testsupport::waitFor([&] { return dialog.LogText().endsWith(QStringLiteral("END\r\n")); }));
    const QString before = dialog.LogText();
    ASSERT_TRUE(pty.send("$ESSTOP\r\n"));
    ASSERT_TRUE(testsupport::waitFor([&] { return dialog.LogText().endsWith(QStringLiteral("$ESSTOP\r\n")); }));
    EXPECT_EQ(dialog.LogText(), before.size() > 1024 ? QStringLiteral("$ESSTOP\r\n") : before + QStringLiteral("$ESSTOP\r\n"));
    platform::paths::setConfigDir({});
}

// The about item of the Windows system menu is a button here; its box names the program, its
// version and its maker.
TEST(Simulator, TheAboutButtonShowsTheProgramsName)
{
    QTemporaryDir dir;
    platform::paths::setConfigDir(dir.path().toStdString());
    simulator::COndrevarDlg dialog;
    dialog.show();
    auto* about = dialog.findChild<QPushButton*>(QStringLiteral("about"));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text(), QStringLiteral("关于 Ondrevar(&A)..."));
    testsupport::ModalLook box;
    testsupport::acceptNextModal(box);
    about->click();
    EXPECT_EQ(box.title, QStringLiteral("关于 Ondrevar"));
    ASSERT_EQ(box.labels.size(), 2);
    EXPECT_TRUE(box.labels[0].startsWith(QStringLiteral("Ondrevar\n"))) << box.labels[0].toStdString();
    EXPECT_TRUE(box.labels[1].startsWith(QStringLiteral("Braxe Surveying & Mapping\n"))) << box.labels[1].toStdString();
    platform::paths::setConfigDir({});
}

// The crew's handlers as the window main() builds runs them: a typed rate is limited and stored as
// typed, and counts from "设置" on; another port in the list is stored and gets the messages; the
// binary switch is stored and changes the form of the next message.
TEST(Simulator, TheDialogsRatePortAndFormFollowTheCrew)
{
    QTemporaryDir dir;
    platform::paths::setConfigDir(dir.path().toStdString());
    const char* key = "Software\\Ondrevar\\Ondrevar";
    using platform::registry::Root;
    auto stored = [key](const char* name) { return platform::registry::readString(Root::CurrentUser, key, name, "-"); };
    testsupport::PtyPair first(1), second(2); // the first two entries of the port list
    ASSERT_TRUE(first.ok() && second.ok());
    platform::registry::writeString(Root::CurrentUser, key, "COM Port", "0");
    platform::registry::writeString(Root::CurrentUser, key, "Frequency", "2.0");
    platform::registry::writeString(Root::CurrentUser, key, "Binary Msg", "0");

    simulator::COndrevarDlg dialog;
    dialog.show();
    auto* frequency = dialog.findChild<QLineEdit*>(QStringLiteral("frequency"));
    auto* apply = dialog.findChild<QPushButton*>(QStringLiteral("apply"));
    auto* ports = dialog.findChild<QComboBox*>(QStringLiteral("ports"));
    auto* binary = dialog.findChild<QCheckBox*>(QStringLiteral("binary"));
    ASSERT_TRUE(frequency && apply && ports && binary);
    ASSERT_EQ(dialog.TickPeriodMs(), 500);

    // A frequency within the label's range is taken by 设置, which runs the timer at it and stores
    // it as typed; any other text keeps the frequency in use and is refused by name (it was clamped, so a
    // typed 35 sent at 20 Hz and "x" at 0.1 Hz).
    struct Case {
        const char* typed;
        int periodMs; // 0: refused
    } cases[] = {{"20", 50}, {"0", 0}, {"35", 0}, {"x", 0}, {"4", 250}, {" 5 ", 200},
                 {"0.1", 10000}, {"nan", 0}, {"inf", 0}, {"1e999", 0}, {"12abc", 0}};
    // (The slowest rate last: no tick meets the port change below.)
    int period = dialog.TickPeriodMs();
    std::string kept = "2.0";
    for (const Case& c : cases) {
        const int before = dialog.TickPeriodMs();
        frequency->clear();
        QTest::keyClicks(frequency, QString::fromLatin1(c.typed));
        EXPECT_EQ(stored("Frequency"), kept) << c.typed;
        EXPECT_EQ(dialog.TickPeriodMs(), before) << c.typed; // the running timer keeps its period
        if (c.periodMs != 0)
            kept = QString::fromLatin1(c.typed).trimmed().toStdString();
        QString shown;
        QTimer::singleShot(0, [&shown] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->close();
            }
        });
        apply->click();
        period = c.periodMs != 0 ? c.periodMs : period;
        EXPECT_EQ(dialog.TickPeriodMs(), period) << c.typed;
        EXPECT_EQ(shown.startsWith(QStringLiteral("输出频率：")), c.periodMs == 0) << c.typed << " " << shown.toStdString();
        EXPECT_EQ(stored("Frequency"), kept) << c.typed;
    }

    ports->setFocus();
    QTest::keyClick(ports, Qt::Key_Down);
    ASSERT_EQ(ports->currentText(), QStringLiteral("COM2"));
    EXPECT_EQ(stored("COM Port"), "1");
    // What the running timer sent before the change (a box left up under load lets it tick) is
    // read off the first port; from now on nothing may come there.
    first.drain();
    dialog.OnTimer();
    const std::string text = dialog.Simulator().PulseText();
    EXPECT_EQ(second.receive(text.size()), text);
    EXPECT_EQ(first.drain(100), "");

    binary->click();
    EXPECT_EQ(stored("Binary Msg"), "1");
    dialog.OnTimer();
    const std::string frame = dialog.Simulator().PulseBinary();
    EXPECT_EQ(second.receive(frame.size()), frame);
    sounder::CEchoDeviceCtrl echo;
    EXPECT_EQ(parse(echo, frame).records.size(), 1u);
    platform::paths::setConfigDir({});
}

// A typed depth or pulse width that is no number within its range keeps the value in use: before,
// "inf" went into the profile's depth words as an infinity converted to an integer. The timer takes
// the fields silently; 设置 names what the field takes and gives it the focus.
TEST(Simulator, ATypedValueThatIsNoNumberInItsRangeKeepsTheValueInUse)
{
    QTemporaryDir dir;
    platform::paths::setConfigDir(dir.path().toStdString());
    simulator::COndrevarDlg dialog;
    dialog.show();
    auto* depth = dialog.findChild<QLineEdit*>(QStringLiteral("depth"));
    auto* width = dialog.findChild<QLineEdit*>(QStringLiteral("width"));
    auto* frequency = dialog.findChild<QLineEdit*>(QStringLiteral("frequency"));
    auto* apply = dialog.findChild<QPushButton*>(QStringLiteral("apply"));
    auto* random = dialog.findChild<QCheckBox*>(QStringLiteral("random"));
    ASSERT_TRUE(depth && width && frequency && apply && random);
    if (random->isChecked())
        random->click(); // the values as typed
    depth->setText(QStringLiteral("10"));
    width->setText(QStringLiteral("1"));
    const struct {
        QLineEdit* edit;
        const char* typed;
        const char* message;
    } cases[] = {
        {depth, "inf", "水深(m)：请输入一个数字。"},   {depth, "1,5", "水深(m)：请输入一个数字。"},
        {depth, "12abc", "水深(m)：请输入一个数字。"}, {depth, "nan", "水深(m)：请输入一个数字。"},
        {depth, "700", "水深(m)：请输入一个在 0 和 655.35 之间的数字。"},
        {width, "1e400", "脉宽：请输入一个数字。"},    {width, "-1", "脉宽：请输入一个在 0 和 50 之间的数字。"},
        {frequency, "25", "输出频率：请输入一个在 0.1 和 20 之间的数字。"},
        {frequency, "2,5", "输出频率：请输入一个数字。"},
    };
    for (const auto& c : cases) {
        c.edit->setText(QString::fromUtf8(c.typed));
        dialog.OnTimer(); // not random: the fields are taken, the refused one keeps its value
        EXPECT_FLOAT_EQ(dialog.Simulator().m_fDepth, 10.0f) << c.typed;
        EXPECT_FLOAT_EQ(dialog.Simulator().m_fPulseWidth, 1.0f) << c.typed;
        EXPECT_EQ(dialog.Simulator().m_Pulse.first(0), 1000) << c.typed;
        QString shown;
        QTimer::singleShot(0, [&shown] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->close();
            }
        });
        apply->click();
        EXPECT_EQ(shown, QString::fromUtf8(c.message)) << c.typed;
        EXPECT_EQ(dialog.focusWidget(), c.edit) << c.typed;
        c.edit->setText(c.edit == depth ? QStringLiteral("10") : c.edit == width ? QStringLiteral("1") : QStringLiteral("2.0"));
    }
    depth->setText(QStringLiteral("12.5"));
    dialog.OnTimer();
    EXPECT_FLOAT_EQ(dialog.Simulator().m_fDepth, 12.5f);
    platform::paths::setConfigDir({});
}

} // namespace
