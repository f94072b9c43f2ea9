// The serial terminal beside the sounder device, and the system settings' port changes, on
// pseudo-terminals.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <chrono>
#include <thread>

#include "fixture.h"
#include "pty_sounder.h"
#include "screenshot.h"
#include "sounder/echo_device_ctrl.h"
#include "sounder/fathomix_doc.h"
#include "sounder/settings_forms.h"
#include "sounder/string_table.h"
#include "sounder/system_settings.h"
#include "sounder/terminal_buffer.h"
#include "sounder/ui/sounder_dialogs.h"
#include "sounder/ui/system_set_dlg.h"
#include "sounder/ui/terminal_view.h"

using namespace sounder;
using testsupport::PtySounder;

namespace {

using testsupport::waitFor;

// Checks the terminal's text buffer by itself, then a terminal view that listens on a serial port
// beside the sounder device, and last the settings dialog that opens and closes a port. Bytes
// written to a pseudo-terminal reach the device and the view through one CSerialCom, so the tests
// compare what the two make of the same line. The fixtures open that line, or switch off timers,
// before a test body and undo it afterwards.
TEST(TerminalBuffer, CutPauseAndNul)
{
    TerminalBuffer buffer;
    EXPECT_TRUE(buffer.Append(std::string_view("$ES\0OK\r\n", 8)));
    // The NUL shows as a symbol and the bytes behind it are kept.
    EXPECT_EQ(buffer.Text(), "$ES\xE2\x90\x80OK\r\n");
    buffer.SetPaused(true);
    EXPECT_FALSE(buffer.Append("more"));
    // Size counts received bytes: the NUL is one here although its symbol takes three in Text, and
    // the paused "more" added nothing.
    EXPECT_EQ(buffer.Size(), 8u);
    buffer.SetPaused(false);

    buffer.Clear();
    buffer.Append(std::string(TerminalBuffer::kMaxText, 'a'));
    buffer.Append("b"); // at 10240 the text is kept
    // The limit is tested against the text already held, before the new bytes go in. Exactly 10240
    // still accepts "b" and gives 10241, and the next Append finds that above the limit and starts
    // over.
    EXPECT_EQ(buffer.Size(), TerminalBuffer::kMaxText + 1);
    buffer.Append("newest"); // beyond it the text starts again from the newest bytes
    EXPECT_EQ(buffer.Text(), "newest");
}

// Must agree with the "COM64" that SetUp puts into the port settings, or the port opens something
// other than this pseudo-terminal.
constexpr int kCom = 64;

class TerminalLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetChineseStrings(false);
        port.AttachDevice(&echo);
        port.Settings().PortName = "COM64";
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(port.OpenConnection());
    }
    // Closes the line while the attached echo still exists; as the last member it is destroyed
    // before port.
    void TearDown() override { port.CloseConnection(); }
    // Clears the reply flags first, because a flag left by an earlier sentence would end the wait
    // at once. Call it once for each sentence written.
    bool depthArrives()
    {
        echo.ReplyFlags = 0;
        return waitFor([this] { return (echo.ApartMsg() & reply::ESDEPT) != 0; });
    }

    PtySounder sounder{kCom};
    CSerialCom port;
    CEchoDeviceCtrl echo;
};

TEST_F(TerminalLine, ShowsTheLineWhileTheSounderDeviceKeepsIt)
{
    CPortwireVew terminal(port);
    terminal.resize(500, 300);
    terminal.show();
    ASSERT_TRUE(terminal.Tapping());
    // The explicit length of 17 carries the NUL and the x behind it; a plain C string would stop
    // after the line end.
    sounder.write(std::string("$ESDEPT,12.34\r\n\0x", 17));
    EXPECT_TRUE(depthArrives());
    EXPECT_TRUE(waitFor([&] { return terminal.ReceivedText().contains(QStringLiteral("$ESDEPT,12.34")); }));
    EXPECT_TRUE(terminal.ReceivedText().endsWith(QStringLiteral("␀x")));

    // Pause keeps the text; the device still gets its messages.
    terminal.PauseBox()->setChecked(true);
    const QString paused = terminal.ReceivedText();
    sounder.write("$ESDEPT,13.00\r\n");
    EXPECT_TRUE(depthArrives());
    // Gives a pending update of the view its chance to run, so the unchanged text shows that pause
    // works and not that the event is still waiting.
    QCoreApplication::processEvents();
    EXPECT_EQ(terminal.ReceivedText(), paused);
    terminal.PauseBox()->setChecked(false);
    testsupport::saveScreenshot(terminal, QStringLiteral("terminal_view"));

    // Send writes the text as typed, without a line end; a space typed anywhere goes into it.
    terminal.SendEdit()->setText(QStringLiteral("$ESOPEN"));
    terminal.SendEdit()->setCursorPosition(3);
    // The key goes to the check box, which would normally toggle on a space. It must land at
    // cursor position 3 of the edit instead and leave the box unticked.
    QTest::keyClick(terminal.PauseBox(), Qt::Key_Space);
    EXPECT_EQ(terminal.SendEdit()->text(), QStringLiteral("$ES OPEN"));
    EXPECT_FALSE(terminal.PauseBox()->isChecked());
    terminal.SendEdit()->setText(QStringLiteral("$ESOPEN"));
    terminal.OnSend();
    EXPECT_EQ(sounder.read(300), "$ESOPEN");

    // Hidden, the terminal collects nothing, and the sounder device keeps receiving.
    terminal.hide();
    EXPECT_FALSE(terminal.Tapping());
    sounder.write("$ESDEPT,14.00\r\n");
    EXPECT_TRUE(depthArrives());
    QCoreApplication::processEvents();
    EXPECT_FALSE(terminal.ReceivedText().contains(QStringLiteral("14.00")));
    // The device has parsed 14.00, so the sentence did cross the line and its absence from the
    // text is due to the hidden view.
    EXPECT_FLOAT_EQ(echo.GetDepth(), 14.0f);
}

class SystemSettingsPorts : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetChineseStrings(false);
        // This switch is static and outlives the test, so TearDown has to turn it on again for the
        // tests that follow.
        ReadBackTitle::SetTimersEnabled(false);
    }
    void TearDown() override { ReadBackTitle::SetTimersEnabled(true); }
    testsupport::ProgramFolders folders;
    PtySounder output{65};
};

TEST_F(SystemSettingsPorts, PortChangesTakeEffectAtOnceEvenAfterCancel)
{
    CFathomixDoc doc;
    CSerialCom& out = doc.port(CFathomixDoc::kDepthOutPort);
    CSystemSetDlg dialog(doc, ReadSystemSettings(doc), nullptr);
    EXPECT_EQ(dialog.SwatchCount(), 0);
    EXPECT_EQ(dialog.PortText(CFathomixDoc::kDepthOutPort), QStringLiteral("Closed"));

    // Stands in for the port dialog: it edits the settings it is given, and returning true accepts
    // them.
    dialog.SetPortDialog([](CMiniDCB& s) {
        s.PortName = "COM65";
        s.Line.baudRate = 4800;
        return true;
    });
    dialog.OnPortSetting(CFathomixDoc::kDepthOutPort);
    EXPECT_TRUE(out.IsOpen());
    EXPECT_EQ(dialog.PortText(CFathomixDoc::kDepthOutPort), QStringLiteral("COM65"));
    const char depth[] = "$SDDPT,1.0\r\n";
    // The size is reduced by one to keep the string's closing NUL off the line.
    EXPECT_TRUE(out.Write(depth, sizeof depth - 1));
    EXPECT_EQ(output.readLines(1), depth);

    // Clearing the port closes it; the Cancel that follows does not bring it back.
    dialog.SetPortDialog([](CMiniDCB& s) {
        // The closed choice turns into an empty port name, which is what the settings hold at the
        // end.
        s.PortName = PortNameOfChoice("closed", "Closed");
        return true;
    });
    dialog.OnPortSetting(CFathomixDoc::kDepthOutPort);
    dialog.reject();
    EXPECT_FALSE(out.IsOpen());
    EXPECT_TRUE(out.Settings().PortName.empty());
}

TEST_F(SystemSettingsPorts, OutputTypesWithoutSentenceAndBadTimersAreRefused)
{
    CFathomixDoc doc;
    CPulseColorControl palette;
    SystemSettings start = ReadSystemSettings(doc);
    start.rulerSeconds = 120;
    CSystemSetDlg dialog(doc, start, &palette);
    EXPECT_EQ(dialog.SwatchCount(), CPulseColorControl::kLevels);
    EXPECT_EQ(dialog.RulerCombo()->currentIndex(), 2);
    testsupport::saveScreenshot(dialog, QStringLiteral("system_set_dlg"));

    struct Case {
        const char* name;
        int outType;
        const char* timer;
        bool accepted;
    };
    // The first two cases pair a good timer with an output type that is refused; the next two have
    // timers just outside 1 to 3600. The accepted case comes last, because the settings read after
    // the loop are the ones it leaves.
    const Case cases[] = {
        {"INNER448", 8, "10", false}, {"KNUDSEN-320", 10, "10", false}, {"timer 0", 11, "0", false},
        {"timer 3601", 1, "3601", false}, {"timer 30", 11, "30", true},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that a refusal counts exactly one message box of its own.
        folders.boxes.clear();
        dialog.OutputCombo()->setCurrentIndex(c.outType);
        dialog.MarkCombo()->setCurrentIndex(2);
        dialog.TimerEdit()->setText(QString::fromLatin1(c.timer));
        EXPECT_EQ(dialog.OnOK(), c.accepted) << c.name;
        EXPECT_EQ(folders.boxes.size(), c.accepted ? 0u : 1u) << c.name;
    }
    ApplySystemSettings(doc, dialog.Settings());
    EXPECT_EQ(doc.MarkOut().OutType, 11);
    EXPECT_EQ(doc.MarkOut().MarkTimer, 30u);
    EXPECT_EQ(MarkTimerPeriodMs(int(doc.MarkOut().MarkTimer)), 30000);
    EXPECT_EQ(dialog.Settings().rulerSeconds, 120);
}

} // namespace
