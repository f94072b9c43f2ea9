// Numbers a crew types into the instrument dialogs of the program main() builds: each is read whole,
// within what its field can be, or refused by the field's name with the dialog left open and nothing
// stored or sent. Read by their leading digits, "12,5" stored port 12, "abc" sent a base station at
// latitude 0 and "1e309" a data bit size the project file then refused to open with.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <string>

#include "acquisition/ui/forwarding_dlg.h"
#include "acquisition/ui/port_assign_dlg.h"
#include "composed_kestrova.h"
#include "coordtools/ui/adjust_wizard.h"
#include "devices/beacon_station.h"
#include "devices/ui/beacon_station_set.h"
#include "devices/ui/set_base.h"
#include "shell/command_ids.h"
#include "survey_receiver.h"

namespace {

using namespace shell::cmd;
using apptest::ComposedKestrova;
using apptest::ModalWindows;

// Texts no field takes: an overflow, a hexadecimal, full-width digits, a decimal comma, words, a
// run of 10,000 digits and nothing at all.
QStringList hostileTexts()
{
    return {QStringLiteral("1e309"), QStringLiteral("0x10"), QStringLiteral("１２"), QStringLiteral("12,5"),
            QStringLiteral("abc"),   QString(10000, QLatin1Char('7')), QString()};
}

std::string settingsText(const ComposedKestrova& k)
{
    std::ifstream in(k.frame().m_szProjectFolder / k.frame().m_szProjectFileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every box seen, each the refusal of the named field.
void expectAllNamed(const ModalWindows& modals, int count, const QString& name)
{
    const QStringList texts = modals.boxTexts();
    EXPECT_EQ(texts.size(), count) << texts.join(QLatin1Char('|')).toStdString();
    for (const QString& text : texts)
        EXPECT_TRUE(text.startsWith(name + QStringLiteral("："))) << text.left(80).toStdString();
}

TEST(TypedNumbers, PortAssignmentTakesOnlyATextThatNamesAPortAndTheProjectStillOpens)
{
    ComposedKestrova k;
    ASSERT_TRUE(k.ok());
    ModalWindows modals;
    ASSERT_TRUE(k.createProject(modals, QStringLiteral("ports")));
    const int before = k.frame().m_ProjectSettings.nGps1Port;
    QStringList texts = hostileTexts();
    texts.removeAll(QString()); // an empty list text is no port set up, as a new project has
    for (const QString& t : QStringList(texts))
        texts << QStringLiteral("COM") + t;
    texts << QStringLiteral("COM-1") << QStringLiteral("COM256");
    for (const QString& text : texts) {
        bool stayedOpen = false;
        modals.answerDialog<acquisition::ui::CDialogCommInformation>([&](acquisition::ui::CDialogCommInformation& d) {
            d.portList(acquisition::PortRow::Gps1)->setEditText(text);
            static_cast<QDialog&>(d).accept();
            stayedOpen = d.result() != QDialog::Accepted;
            d.reject();
        });
        ASSERT_TRUE(k.run(ID_PORT_ASSIGN));
        EXPECT_TRUE(stayedOpen) << text.left(20).toStdString();
        EXPECT_EQ(k.frame().m_ProjectSettings.nGps1Port, before) << text.left(20).toStdString();
    }
    expectAllNamed(modals, int(texts.size()), QStringLiteral("GPS1端口"));

    // A port typed with blanks around it, or as its number alone, is that port.
    for (const auto& [text, port] : {std::pair{" COM12 ", 12}, std::pair{"7", 7}}) {
        modals.answerDialog<acquisition::ui::CDialogCommInformation>([text](acquisition::ui::CDialogCommInformation& d) {
            d.portList(acquisition::PortRow::Gps1)->setEditText(QString::fromLatin1(text));
            static_cast<QDialog&>(d).accept();
        });
        ASSERT_TRUE(k.run(ID_PORT_ASSIGN));
        EXPECT_EQ(k.frame().m_ProjectSettings.nGps1Port, port) << text;
    }
    EXPECT_NE(settingsText(k).find("nGps1Port=7\r\n"), std::string::npos);
    EXPECT_EQ(modals.boxTexts().size(), texts.size());
}

TEST(TypedNumbers, ForwardingLinesTakeABaudRateAndDataBitsALineCanBeSetTo)
{
    ComposedKestrova k;
    ASSERT_TRUE(k.ok());
    ModalWindows modals;
    ASSERT_TRUE(k.createProject(modals, QStringLiteral("forwarding")));
    const project::ProjectSettings before = k.frame().m_ProjectSettings;
    QStringList bad = hostileTexts();
    bad << QStringLiteral("-1") << QStringLiteral("5000000");
    const struct {
        int command;
        const char* field; // the object name of the list
        const char* name;  // what the refusal calls it
    } fields[] = {{ID_GPS_FORWARD, "baud", "波特率"},
                  {ID_GPS_FORWARD, "dataBits", "数据位"},
                  {ID_USER_STRING, "baud", "波特率"},
                  {ID_USER_STRING, "dataBits", "数据位"},
                  {ID_USER_STRING, "port", "连接端口"}};
    for (const auto& f : fields) {
        QStringList texts = bad;
        if (QLatin1String(f.field) == QLatin1String("port"))
            texts.removeAll(QString()); // no port set up, as a new project has
        const qsizetype seenBefore = modals.boxTexts().size();
        for (const QString& text : texts) {
            bool stayedOpen = false;
            modals.answer([&](QWidget& w) {
                auto* dialog = qobject_cast<QDialog*>(&w);
                auto* list = dialog ? dialog->findChild<QComboBox*>(QString::fromLatin1(f.field)) : nullptr;
                if (!list)
                    return false;
                list->setEditText(text);
                QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
                stayedOpen = dialog->result() != QDialog::Accepted;
                dialog->reject();
                return true;
            });
            ASSERT_TRUE(k.run(f.command));
            EXPECT_TRUE(stayedOpen) << f.field << " " << text.left(20).toStdString();
        }
        const QStringList seen = modals.boxTexts().mid(seenBefore);
        EXPECT_EQ(seen.size(), texts.size()) << seen.join(QLatin1Char('|')).toStdString();
        for (const QString& box : seen)
            EXPECT_TRUE(box.startsWith(QString::fromUtf8(f.name) + QStringLiteral("："))) << box.left(80).toStdString();
    }
    const project::ProjectSettings& s = k.frame().m_ProjectSettings;
    EXPECT_EQ(s.nOtherBandrate, before.nOtherBandrate);
    EXPECT_EQ(s.nOtherBytesize, before.nOtherBytesize);
    EXPECT_EQ(s.nUseDefStrBandrate, before.nUseDefStrBandrate);
    EXPECT_EQ(s.nUseDefStrBytesize, before.nUseDefStrBytesize);

    // What a line can be set to is stored as typed.
    modals.answer([](QWidget& w) {
        auto* dialog = qobject_cast<QDialog*>(&w);
        if (!dialog || !dialog->findChild<QComboBox*>(QStringLiteral("baud")))
            return false;
        dialog->findChild<QComboBox*>(QStringLiteral("baud"))->setEditText(QStringLiteral(" 38400 "));
        dialog->findChild<QComboBox*>(QStringLiteral("dataBits"))->setEditText(QStringLiteral("7"));
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
        return true;
    });
    ASSERT_TRUE(k.run(ID_GPS_FORWARD));
    EXPECT_EQ(s.nOtherBandrate, 38400);
    EXPECT_EQ(s.nOtherBytesize, 7);
}

TEST(TypedNumbers, BaseStationSetupRefusesAPositionIntervalOrAntennaThatIsNoNumberBeforeAskingToSend)
{
    ComposedKestrova k;
    ASSERT_TRUE(k.ok());
    ModalWindows modals;
    ASSERT_TRUE(k.createProject(modals, QStringLiteral("base")));
    const project::ProjectSettings before = k.frame().m_ProjectSettings;
    QStringList bad = hostileTexts();
    bad << QStringLiteral("91") << QStringLiteral("1e400");
    const struct {
        const char* field;
        const char* name;
        bool whole;
    } fields[] = {{"coord1", "B", false}, {"coord2", "L", false}, {"coord3", "H", false},
                  {"interval", "发射间隔(秒)", true}, {"antennaHeight", "天线高(米)", false}};
    int refusals = 0;
    for (const auto& f : fields) {
        for (QString text : bad) {
            if (f.whole && text == QLatin1String("91"))
                text = QStringLiteral("1.5"); // an interval is whole seconds
            if (QLatin1String(f.field) != QLatin1String("coord1") && text == QLatin1String("91"))
                continue; // only a latitude ends at 90
            bool stayedOpen = false;
            modals.answerDialog<CSetBase>([&](CSetBase& d) {
                d.findChild<QLineEdit*>(QString::fromLatin1(f.field))->setText(text);
                d.findChild<QPushButton*>(QStringLiteral("set"))->click();
                stayedOpen = d.isVisible() && d.result() != QDialog::Accepted;
                d.reject();
            });
            ASSERT_TRUE(k.run(ID_BASE_SETUP));
            EXPECT_TRUE(stayedOpen) << f.field << " " << text.left(20).toStdString();
            ++refusals;
        }
    }
    const QStringList texts = modals.boxTexts();
    ASSERT_EQ(texts.size(), refusals) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(texts.join(QLatin1Char('|')).contains(QStringLiteral("确定基准站设置吗?")));
    EXPECT_TRUE(texts.front().startsWith(QStringLiteral("B：")));
    EXPECT_TRUE(texts.back().startsWith(QStringLiteral("天线高(米)：")));
    const project::ProjectSettings& s = k.frame().m_ProjectSettings;
    EXPECT_EQ(s.dBaseLat, before.dBaseLat);
    EXPECT_EQ(s.BaseInter, before.BaseInter);
    EXPECT_EQ(s.BaseAntH, before.BaseAntH);
}

TEST(TypedNumbers, TheCalibrationWizardRefusesAKnownPointThatIsNoNumber)
{
    // The wizard runs while the receiver is connected.
    apptest::SurveyingKestrova run(QStringLiteral("wizard"), 84);
    ASSERT_TRUE(run.ok());
    const ComposedKestrova& k = run.kestrova;
    ModalWindows& modals = run.modals;
    ASSERT_TRUE(k.run(ID_CONNECT));
    const QStringList bad = hostileTexts();
    for (const char* field : {"knownX", "knownY", "knownH", "antennaHeight"}) {
        for (const QString& text : bad) {
            bool stayedOpen = false;
            modals.answerDialog<coordtools::ui::CAdjustWizardMode>([](coordtools::ui::CAdjustWizardMode& d) { d.accept(); });
            modals.answerDialog<coordtools::ui::CAdjustWizardPage>([&](coordtools::ui::CAdjustWizardPage& d) {
                d.findChild<QLineEdit*>(QString::fromLatin1(field))->setText(text);
                d.findChild<QPushButton*>(QStringLiteral("next"))->click();
                stayedOpen = d.isVisible() && d.result() != QDialog::Accepted;
                d.reject();
            });
            ASSERT_TRUE(k.run(ID_ADJUST_WIZARD));
            EXPECT_TRUE(stayedOpen) << field << " " << text.left(20).toStdString();
        }
    }
    const QStringList texts = modals.boxTexts();
    ASSERT_EQ(texts.size(), 4 * bad.size()) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.front().startsWith(QStringLiteral("坐标 X："))) << texts.front().toStdString();
    EXPECT_TRUE(texts.back().startsWith(QStringLiteral("天线高："))) << texts.back().toStdString();
    for (const project::AdjustPoint& p : k.frame().m_AdjustPoints)
        EXPECT_EQ(p.dKnowx, 0.0);
    EXPECT_EQ(k.frame().m_ConvertPar.nUseCorrection, 0);
}

// A frequency or bit rate of one's own is one the receiver can be tuned to, or refused by name with
// nothing sent; "设置" then gives the receiver its second while the window keeps running.
TEST(TypedNumbers, TheBeaconStationTakesAFrequencyOfTheBandAndWaitsWithoutFreezing)
{
    apptest::SurveyingKestrova run(QStringLiteral("beacon"), 83);
    ASSERT_TRUE(run.ok());
    run.frame().m_ProjectSettings.nGPS1Type = 4; // a receiver with a beacon, as chosen in GPS1设置
    ModalWindows& modals = run.modals;
    QStringList bad = hostileTexts();
    bad << QStringLiteral("3170");
    int refusals = 0;
    std::string sent;
    for (const auto& [field, name] : {std::pair{"frequency", "频率"}, std::pair{"bitRate", "MSK"}}) {
        for (const QString& text : bad) {
            modals.answerDialog<CBeaconStationSet>([&](CBeaconStationSet& d) {
                d.findChild<QComboBox*>(QStringLiteral("station"))->setCurrentIndex(kBeaconStationCustom);
                d.findChild<QLineEdit*>(QStringLiteral("frequency"))->setText(QStringLiteral("317"));
                d.findChild<QLineEdit*>(QString::fromLatin1(field))->setText(text);
                d.findChild<QPushButton*>(QStringLiteral("set"))->click();
                sent += run.pty.drain(50);
                d.reject();
            });
            ASSERT_TRUE(run.kestrova.run(ID_BEACON_STATION_SELECT));
            ++refusals;
        }
        const QStringList texts = modals.boxTexts();
        ASSERT_EQ(texts.size(), refusals);
        EXPECT_TRUE(texts.back().startsWith(QString::fromUtf8(name) + QStringLiteral("："))) << texts.back().toStdString();
    }
    EXPECT_TRUE(sent.empty()) << sent; // nothing went to the receiver

    // A station of the band: the commands go out and, while the receiver is given its time, the
    // event loop keeps running (a sleep there froze the window for a second at every click).
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    qint64 setTook = 0;
    int ticksDuringSet = 0;
    modals.answerBox(QStringLiteral("设置完成,请检查设置是否正确!"), QMessageBox::Ok);
    modals.answerDialog<CBeaconStationSet>([&](CBeaconStationSet& d) {
        d.findChild<QComboBox*>(QStringLiteral("station"))->setCurrentIndex(kBeaconStationCustom);
        d.findChild<QLineEdit*>(QStringLiteral("frequency"))->setText(QStringLiteral(" 305.5 "));
        d.findChild<QLineEdit*>(QStringLiteral("bitRate"))->setText(QStringLiteral("100"));
        ticker.start(20);
        QElapsedTimer clock;
        clock.start();
        const int from = ticks;
        d.findChild<QPushButton*>(QStringLiteral("set"))->click();
        setTook = clock.elapsed();
        ticksDuringSet = ticks - from;
        ticker.stop();
        sent = run.pty.drain(200);
        d.reject();
    });
    ASSERT_TRUE(run.kestrova.run(ID_BEACON_STATION_SELECT));
    EXPECT_GE(setTook, 1000);
    EXPECT_GE(ticksDuringSet, 5) << setTook << " ms";
    EXPECT_NE(sent.find("$GPMSK,305.50,M,100,M,0\r\n"), std::string::npos) << sent;
}

} // namespace
