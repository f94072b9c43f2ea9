// The instrument settings commands: what Cancel, OK and a missing project do to the settings and
// the project file, with the sheets answered through their controls.
#include <gtest/gtest.h>

#include "acquisition/ui/forwarding_dlg.h"
#include "acquisition/ui/settings_commands.h"
#include "settings_command_run.h"
#include "devices/ui/instrument_sheet.h"
#include "screenshot.h"
#include "test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QTabWidget>

namespace {

using acquisition::ui::RunInstrumentSheet;
using acquisition::ui::SettingsCommandHost;
using project::Instrument;
using acqtest::CommandRun;

// Controls are found by object name, so renaming one in a dialog breaks the tests here. A missing
// control is recorded as a failure without ending the test, and the null pointer is returned to
// the caller.
QComboBox* combo(QWidget& w, const char* name)
{
    auto* c = w.findChild<QComboBox*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Each case runs a whole command: the sheet is filled from the settings, answered by the callback,
// and its outcome read back from the settings, the write count and the message boxes.
TEST(SettingsCommands, CancelOkAndNoProject)
{
    struct Case {
        const char* name;
        Instrument instrument;
        bool ok;
        bool projectOpen;
        int writes;
        // The fixture starts each instrument at port 12 and stop code 1, so 12 and 1 mean
        // untouched, and 15 and 2 mean stored.
        int port; // the port stored afterwards
        int stop;
    } cases[] = {
        {"GPS1 cancel", Instrument::Gps1, false, true, 0, 12, 1},
        {"GPS1 ok", Instrument::Gps1, true, true, 1, 15, 2},
        {"GPS2 ok", Instrument::Gps2, true, true, 1, 15, 2},
        {"compass ok", Instrument::Compass, true, true, 1, 15, 2},
        {"Fixbox cancel", Instrument::Fixbox, false, true, 0, 12, 1},
        {"inclinometer ok", Instrument::Slope, true, true, 1, 15, 2},
        {"GPS1 ok, no project", Instrument::Gps1, true, false, 0, 15, 2},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case keeps one case's port, writes and boxes out of the next.
        CommandRun run;
        run.projectOpen = c.projectOpen;
        QString shownPort, shownStop;
        run.host.runDialog = [&](QDialog& dialog) {
            auto& sheet = static_cast<CInstrumentSheet&>(dialog);
            // The shown texts are taken before any edit, so they prove what the sheet loaded from
            // the settings.
            shownPort = combo(sheet, "port")->currentText();
            shownStop = combo(sheet, "stopBits")->currentText();
            if (!c.ok) {
                // The dialog is shown first because QDialog turns a close into a reject while it
                // is visible.
                dialog.show();
                dialog.close(); // the close box is Cancel
                return dialog.result();
            }
            // An edit text needs no matching list entry, so the test does not depend on which
            // ports the machine has. Index 2 of the stop bits is the text "2", stored as code 2.
            combo(sheet, "port")->setEditText(QStringLiteral("COM15"));
            combo(sheet, "stopBits")->setCurrentIndex(2);
            dialog.accept();
            return dialog.result();
        };
        // A copy from before the command gives the expected baud rate for instruments whose rate
        // the fixture leaves alone.
        const project::ProjectSettings before = run.settings;
        EXPECT_EQ(RunInstrumentSheet(c.instrument, run.host), c.ok) << c.name;
        EXPECT_EQ(shownPort, QStringLiteral("COM12")) << c.name;
        // Stop bits are stored as a code, not as the number itself: code 1 is shown as "1.5".
        EXPECT_EQ(shownStop, QStringLiteral("1.5")) << c.name;
        // The port block hides which settings fields belong to which instrument, so the same
        // checks serve all the cases.
        const project::PortBlock block = project::GetPortBlock(run.settings, c.instrument);
        EXPECT_EQ(block.port, c.port) << c.name;
        EXPECT_EQ(block.stopBits, c.stop) << c.name;
        EXPECT_EQ(block.baud, project::GetPortBlock(before, c.instrument).baud) << c.name;
        EXPECT_EQ(run.writes, c.writes) << c.name;
        // OK without a project still changes the settings in memory, as port 15 in the last case
        // shows, but it brings one message box instead of a write.
        EXPECT_EQ(run.boxes.size(), c.ok && !c.projectOpen ? 1u : 0u) << c.name;
    }
}

// The stored model index means a model by its place in the page's list, so the list is the file's
// vocabulary: a renamed or reordered entry shows a crew another instrument than the one in use.
TEST(SettingsCommands, ModelPagesListTheModelsTheStoredIndexNames)
{
    struct Case {
        Instrument instrument;
        QStringList models;
        // An index into the models of the same row: 3 in the compass list is "Vector", 1 in the
        // inclinometer list is the binary AT-20X.
        int stored;
    } cases[] = {
        {Instrument::Compass, {"NMEA Gyro", "Braxe电子罗盘", "磁罗经", "Vector"}, 3},
        {Instrument::Slope, {"AT-20X", "AT-20X(二进制)"}, 1},
        {Instrument::Pressure, {"MiniLPS"}, 0},
    };
    for (const Case& c : cases) {
        CommandRun run;
        // Both type fields get the index, though a case's page concerns one instrument, which
        // spares a switch over the instruments.
        run.settings.nCompassType = run.settings.nSlopeType = c.stored;
        QStringList shown;
        QString chosen;
        run.host.runDialog = [&](QDialog& dialog) {
            testsupport::saveScreenshot(dialog, QStringLiteral("model_page_%1").arg(int(c.instrument)));
            // The model list is taken as the first combo box on the first tab. If there is none,
            // the shown list stays empty and the comparison below fails.
            auto* model = static_cast<CInstrumentSheet&>(dialog).tabs()->widget(0)->findChild<QComboBox*>();
            if (model) {
                for (int i = 0; i < model->count(); ++i)
                    shown << model->itemText(i);
                chosen = model->currentText();
            }
            // The sheet is only read here, so it is answered with Cancel and the command's result
            // is ignored.
            return int(QDialog::Rejected);
        };
        RunInstrumentSheet(c.instrument, run.host);
        EXPECT_EQ(shown, c.models) << c.models.first().toStdString();
        EXPECT_EQ(chosen, c.models.value(c.stored)) << c.models.first().toStdString();
    }
}

// Pressing OK without touching a control must give back the stored use flag and format code
// unchanged, even with both pages visited.
TEST(SettingsCommands, ReceiverSheetStoresFormatCodeAndKeepsGps1Use)
{
    CommandRun run;
    run.settings.nGPS1Use = 1;
    run.settings.nGPS1Format = 0;
    run.host.runDialog = [&](QDialog& dialog) {
        auto& sheet = static_cast<CInstrumentSheet&>(dialog);
        testsupport::saveScreenshot(sheet, QStringLiteral("gps1_sheet"));
        sheet.tabs()->setCurrentIndex(1);
        testsupport::saveScreenshot(sheet, QStringLiteral("gps1_sheet_port"));
        // Accepting from the second page shows that OK does not depend on which tab is in front.
        dialog.accept();
        return dialog.result();
    };
    ASSERT_TRUE(RunInstrumentSheet(Instrument::Gps1, run.host));
    EXPECT_EQ(run.settings.nGPS1Use, 1);
    EXPECT_EQ(run.settings.nGPS1Format, 0);
    EXPECT_EQ(run.writes, 1);
}

TEST(InstrumentPorts, TextsBackToBlocks)
{
    // The number follows "COM" and ends before the bracketed device path, so "COM12
    // (/dev/ttyUSB7)" gives 12, not 7. A bare "7" is a port too, while a text without digits gives
    // 0.
    struct Case {
        const char* port;
        int expected;
    } cases[] = {{"COM3", 3}, {"COM15", 15}, {"COM", 0}, {"", 0}, {"7", 7}, {"COM12 (/dev/ttyUSB7)", 12}};
    for (const Case& c : cases) {
        project::PortTexts t;
        t.port = c.port;
        EXPECT_EQ(project::PortBlockOf(t).port, c.expected) << c.port;
    }
    // A code outside the three known ones gives an empty text.
    const std::pair<int, const char*> stops[] = {{0, "1"}, {1, "1.5"}, {2, "2"}, {5, ""}};
    for (const auto& [code, text] : stops)
        EXPECT_EQ(project::StopBitText(code), text);
    EXPECT_EQ(project::StopBitCode("1.5"), 1);
    // An unknown text falls back to code 0, which is one stop bit.
    EXPECT_EQ(project::StopBitCode("x"), 0);
}

} // namespace

#include "acquisition/ui/forwarding_dlg.h"
#include "acquisition/user_string.h"

namespace {

// Two strings are kept in step: the items hold each index followed by a colon, the text holds each
// item's label followed by the separator.
TEST(UserString, ItemsAndSeparators)
{
    acquisition::UserStringContent c;
    c.separator = ",";
    c.Add(0, ",");
    c.Add(1, ",");
    EXPECT_EQ(c.items, "0:1:");
    EXPECT_EQ(c.text, "测量点名,时 间,");
    // Removing takes the last entry off both strings; a change to one alone would make the stored
    // list and the preview disagree.
    c.RemoveLast();
    EXPECT_EQ(c.items, "0:");
    EXPECT_EQ(c.text, "测量点名,");
    // The separator given with the new item applies to the whole text: the comma after the first
    // label turns into a semicolon as well.
    c.Add(4, ";");
    EXPECT_EQ(c.text, "测量点名;纬 度;");
    EXPECT_EQ(c.items, "0:4:");
    c.RemoveLast();
    // Removing the last remaining item leaves both strings empty, with no stray separator or
    // colon.
    c.RemoveLast();
    EXPECT_EQ(c.text, "");
    EXPECT_EQ(c.items, "");
    c.Add(9, ";"); // beyond the nine items the output knows
    EXPECT_EQ(c.items, "");

    // A stored list keeps its meaning: index 5 is the longitude the output sends for it.
    EXPECT_EQ(acquisition::UserStringContent::FromItems("0:1:2:3:", "|").text, "测量点名|时 间|坐标x|坐标y|");
    EXPECT_EQ(acquisition::UserStringContent::FromItems("5:", ",").text, "经 度,");
}

TEST(SettingsCommands, ForwardingDialogsStoreTheirKeys)
{
    CommandRun run;
    // The nOther fields feed the first dialog, the szUseDefStr fields the second.
    run.settings.nOtherPort = 3;
    run.settings.nOtherStopbit = 1;
    run.settings.nOtherDTR = 1;
    run.settings.szUseDefStrFormat = "0:1:";
    run.settings.szUseDefStrInter = ",";
    QString shownStop;
    // One callback serves both commands and tells the dialogs apart by type; both have controls
    // named "port" and "stopBits".
    run.host.runDialog = [&](QDialog& dialog) {
        shownStop = combo(dialog, "stopBits")->currentText();
        combo(dialog, "port")->setEditText(QStringLiteral("COM9"));
        if (auto* user = qobject_cast<acquisition::ui::CGpsUseDefStrSend*>(&dialog)) {
            EXPECT_EQ(user->itemList()->count(), 9);
            EXPECT_EQ(user->contentText(), QStringLiteral("测量点名,时 间,"));
            // Row 8 is the last of the nine entries. Adding it to the stored "0:1:" gives the
            // "0:1:8:" expected after OK.
            user->itemList()->setCurrentRow(8);
            user->OnAdd();
            testsupport::saveScreenshot(dialog, QStringLiteral("user_string_send"));
        } else {
            testsupport::saveScreenshot(dialog, QStringLiteral("gps_send_other"));
        }
        dialog.accept();
        return dialog.result();
    };
    ASSERT_TRUE(acquisition::ui::RunGpsDataForward(run.host));
    // Checked before the second command, whose run overwrites the variable. The GPS dialog lists
    // just "1" and "2" as stop bits, yet a stored code 1 is shown as "1.5" and goes back as 1.
    EXPECT_EQ(shownStop, QStringLiteral("1.5"));
    EXPECT_EQ(run.settings.nOtherPort, 9);
    EXPECT_EQ(run.settings.nOtherStopbit, 1);
    EXPECT_EQ(run.settings.nOtherDTR, 1);
    ASSERT_TRUE(acquisition::ui::RunUserStringSend(run.host));
    EXPECT_EQ(run.settings.nUseDefStrPort, 9);
    EXPECT_EQ(run.settings.szUseDefStrFormat, "0:1:8:");
    // The count runs over both commands, one write for each OK.
    EXPECT_EQ(run.writes, 2);
}

// What the two forwarding dialogs show: their row labels, check boxes and lists.
TEST(SettingsCommands, ForwardingDialogsLabelsAndLists)
{
    // Labels and check boxes are collected from every level of the dialog, so the checks do not
    // depend on how its layout is nested.
    auto texts = [](QWidget& dialog) {
        QStringList all;
        for (QLabel* l : dialog.findChildren<QLabel*>())
            all << l->text();
        for (QCheckBox* c : dialog.findChildren<QCheckBox*>())
            all << c->text();
        return all;
    };
    // The null check lets a missing combo box end in an empty list and a failed comparison instead
    // of a crash.
    auto items = [](QComboBox* c) {
        QStringList all;
        for (int i = 0; c && i < c->count(); ++i)
            all << c->itemText(i);
        return all;
    };
    const QStringList portRows = {"连接端口:", "波 特 率:", "数 据 位:", "奇偶校验:", "停 止 位:"};
    const QStringList rates = {"110",   "300",   "600",    "1200",   "2400",   "4800",   "9600",  "14400",
                               "19200", "38400", "57600", "115200", "230400", "460800", "921600"};
    // The dialogs are built without a settings command, so what is compared is their own fixed
    // content.
    acquisition::ui::CGpsSendOther gps;
    acquisition::ui::CGpsUseDefStrSend user;
    struct Case {
        // A reference, as a QDialog cannot be copied; both dialogs are declared before the table
        // and so outlive it.
        QDialog& dialog;
        QStringList rows;
        QStringList stopBits;
    } cases[] = {
        {gps,
         portRows + QStringList{"GPS数据转发(选中后接收的GPS数据将被转发)", "网络转发", "IP:", "端口:", "移动站标识:"},
         {"1", "2"}},
        {user, portRows + QStringList{"自定义字符串转发(选中后将转发字符串)", "内容列表:", "分隔符:"}, {"1", "1.5", "2"}},
    };
    for (const Case& c : cases) {
        const QStringList shown = texts(c.dialog);
        // Row texts may appear in any order and among others, while the lists further down must
        // match entry by entry, since a selection by index depends on their order.
        for (const QString& row : c.rows)
            EXPECT_TRUE(shown.contains(row)) << c.dialog.windowTitle().toStdString() << ": " << row.toStdString();
        EXPECT_EQ(items(combo(c.dialog, "baud")), rates);
        EXPECT_EQ(items(combo(c.dialog, "dataBits")), (QStringList{"5", "6", "7", "8"}));
        EXPECT_EQ(items(combo(c.dialog, "stopBits")), c.stopBits);
    }
}

} // namespace

namespace {

TEST(SettingsCommands, DisplaySwitchToggleAndWrite)
{
    CommandRun run;
    int value = 5; // a stored switch that is neither 0 nor 1
    // A stored 5 counts as on, so the first toggle gives 0 and the second gives 1; the value ends
    // as a clean switch.
    acquisition::ui::ToggleDisplaySwitch(value, run.host);
    EXPECT_EQ(value, 0);
    acquisition::ui::ToggleDisplaySwitch(value, run.host);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(run.writes, 2);
    // With the project closed the toggle adds no write and shows one box. What happens to the
    // value itself is left unchecked.
    run.projectOpen = false;
    acquisition::ui::ToggleDisplaySwitch(value, run.host);
    EXPECT_EQ(run.writes, 2);
    EXPECT_EQ(run.boxes.size(), 1u);
}

} // namespace

#include "acquisition/ui/offset_set_dlg.h"

namespace {

TEST(SettingsCommands, OffsetsMatchNamedPointsAndGps2StaysWithoutIt)
{
    // A and B share their coordinates on purpose: the third case below expects 2, so the first
    // matching point wins.
    const std::vector<acquisition::OffsetPoint> points = {
        {"船头", 1.0, 2.0, 3.0}, {"A", 0.5, 0.5, 0.5}, {"B", 0.5, 0.5, 0.5}};
    struct Case {
        double x, y, h;
        // The selection is one-based, with 0 for no match. All three coordinates must agree to
        // about a millimetre: 1.0009 against 1.0 still matches, 1.0011 does not.
        int selected;
    } cases[] = {{1.0009, 1.9991, 3.0, 1}, {1.0011, 2.0, 3.0, 0}, {0.5, 0.5, 0.5, 2}, {9, 9, 9, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(acquisition::MatchingOffsetPoint(points, c.x, c.y, c.h), c.selected) << c.x;

    CommandRun run;
    // The callback returns a copy of the list it holds by reference, so the list has to outlive
    // the command.
    run.host.offsetPoints = [&] { return points; };
    run.settings.GPS1Offsetx = 0.5;
    run.settings.GPS1Offsety = 0.5;
    // Off by 0.0004, so the dialog still names point A, but the three-decimal field shows 0.500
    // and OK stores exactly that.
    run.settings.GPS1Offseth = 0.5004;
    run.settings.GPS2Offsetx = 7.0;
    // With GPS2 not in use its fields are disabled, and its stored 7.0 must survive OK.
    run.settings.nGPS2Use = 0;
    run.host.runDialog = [&](QDialog& d) {
        auto& dialog = static_cast<acquisition::ui::COffsetSetDlg&>(d);
        EXPECT_EQ(dialog.selector(0)->currentText(), QStringLiteral("A"));
        EXPECT_EQ(dialog.selector(1)->currentText(), QStringLiteral("自定义"));
        EXPECT_FALSE(dialog.valueEdit(2, 0)->isEnabled());
        dialog.selector(1)->setCurrentIndex(1);
        // The handler is called directly, so the test does not rely on a programmatic index change
        // raising the same signal as a user's choice.
        dialog.OnSelect(1, 1);
        dialog.OnSelect(1, 0); // "自定义" keeps the point's values
        EXPECT_EQ(dialog.valueEdit(1, 2)->text(), QStringLiteral("3.000"));
        testsupport::saveScreenshot(dialog, QStringLiteral("offset_set"));
        dialog.accept();
        return dialog.result();
    };
    ASSERT_TRUE(acquisition::ui::RunOffsetSetup(run.host));
    // The survey offset took the coordinates of the first point, 1.0 and 3.0, through selector 1.
    EXPECT_DOUBLE_EQ(run.settings.GPS1SurveyOffsetx, 1.0);
    EXPECT_DOUBLE_EQ(run.settings.GPS1SurveyOffseth, 3.0);
    EXPECT_DOUBLE_EQ(run.settings.GPS1Offseth, 0.5); // shown with three decimals, stored as shown
    EXPECT_DOUBLE_EQ(run.settings.GPS2Offsetx, 7.0);
    EXPECT_EQ(run.writes, 1);
}

} // namespace

namespace {

// An offset that is no finite length is refused with the field's message; nothing is stored.
TEST(SettingsCommands, OffsetsThatAreNoFiniteLengthAreRefused)
{
    // "1e400" overflows a double, while "20000" is an ordinary number that is simply larger than
    // the field accepts.
    for (const char* typed : {"nan", "inf", "1e400", "20000"}) {
        CommandRun run;
        run.settings.GPS1Offsetx = 0.5;
        // The refusal opens a real message box, which blocks inside accept() until closed. The
        // timer of this helper closes it and keeps its text, so it must exist before the command
        // runs.
        acqtest::BoxAnswerer boxes;
        run.host.runDialog = [&](QDialog& d) {
            auto& dialog = static_cast<acquisition::ui::COffsetSetDlg&>(d);
            dialog.valueEdit(0, 0)->setText(QString::fromLatin1(typed));
            dialog.accept();
            return dialog.result();
        };
        // A refused accept() leaves the dialog's result at 0, which the command takes as Cancel.
        EXPECT_FALSE(acquisition::ui::RunOffsetSetup(run.host)) << typed;
        EXPECT_EQ(boxes.texts.size(), 1) << typed;
        EXPECT_DOUBLE_EQ(run.settings.GPS1Offsetx, 0.5) << typed;
        EXPECT_EQ(run.writes, 0) << typed;
    }
}

} // namespace
