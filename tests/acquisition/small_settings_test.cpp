// The settings commands of the small dialogs: what each shows, what OK stores, that Cancel and a
// closed project write nothing, and the values each dialog refuses.
#include <gtest/gtest.h>

#include "acquisition/ui/settings_commands.h"
#include "devices/compass_settings.h"
#include "acquisition/ui/port_assign_dlg.h"
#include "acquisition/ui/small_settings_dlgs.h"
#include "devices/ui/compass_dlgs.h"
#include "shell/ui/color_picker.h"
#include "screenshot.h"
#include "settings_command_run.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using acqtest::BoxAnswerer;
using acqtest::CommandRun;
using namespace acquisition;
using namespace acquisition::ui;

// How a test answers the dialog: what it does to the controls, and OK or Cancel.
template <class Dialog>
std::function<int(QDialog&)> answer(std::function<void(Dialog&)> edit, bool ok, const char* screenshot = nullptr)
{
    // Captured by value, because the returned function runs after this one has ended. References
    // held inside the edit function still point into the test, which outlives the command.
    return [edit, ok, screenshot](QDialog& d) {
        // The cast is unchecked, so the template argument must be the dialog the tested command
        // really opens.
        auto& dialog = static_cast<Dialog&>(d);
        if (screenshot)
            testsupport::saveScreenshot(dialog, QString::fromLatin1(screenshot));
        // Calling an empty std::function would throw, so a test may pass none to leave the
        // controls alone.
        if (edit)
            edit(dialog);
        // The base reference also works when the dialog does not make its overrides public; the
        // virtual call still reaches them.
        QDialog& base = dialog; // accept() runs the dialog's own checks
        if (ok)
            base.accept();
        else
            base.reject();
        // When the dialog refuses OK its result is still 0, so the command sees the same answer as
        // for Cancel.
        return dialog.result();
    };
}

TEST(CompassSettings, TypedHeadingTextKeepsTenCharacters)
{
    // The text has six decimals and is then cut to ten characters: 1234.567891 would need eleven
    // and loses its last digit, while 359.595999 fits exactly.
    const std::pair<double, const char*> cases[] = {
        {0.0, "0.000000"},          {123.4530, "123.453000"}, {-12.5, "-12.500000"},
        {1234.567891, "1234.56789"}, {359.595999, "359.595999"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(CompassInputText(value), text) << value;
    EXPECT_DOUBLE_EQ(CompassInputValue("45.3000"), 45.3);
    // A text that is no number reads as 0, whereas the correction dialog below refuses it.
    EXPECT_DOUBLE_EQ(CompassInputValue("abc"), 0.0);
}

TEST(CompassSettings, TypedHeadingCommand)
{
    // The last three columns are the writes, switch and heading expected after the command.
    struct Case {
        const char* name;
        bool ok, projectOpen, manual;
        const char* typed; // nullptr: the shown text is left
        int writes;
        int storedManual;
        double storedValue;
    } cases[] = {
        {"ok", true, true, true, "45.3000", 1, 1, 45.3},
        {"four integer digits lose a decimal", true, true, true, nullptr, 1, 1, 1234.56789},
        {"switch off", true, true, false, nullptr, 1, 0, 1234.56789},
        {"cancel", false, true, true, "45.3", 0, 0, 1234.567891},
        {"no project", true, false, true, "45.3", 0, 1, 45.3},
    };
    for (const Case& c : cases) {
        CommandRun run;
        run.projectOpen = c.projectOpen;
        // One digit too long for the field, which makes it visible whether a value came back
        // through the shown text (1234.56789) or was left alone (1234.567891).
        run.settings.dInputCompass = 1234.567891;
        QString shown;
        // Starts as true, so the check for false below also fails if the callback never ran.
        bool editEnabledAtStart = true;
        run.host.runDialog = answer<CCompassInputDlg>(
            [&](CCompassInputDlg& d) {
                shown = d.valueEdit()->text();
                editEnabledAtStart = d.valueEdit()->isEnabled();
                // The check box drives the field, so it is set first and the field's state
                // compared right after. With the switch off the text is still stored on OK, as the
                // "switch off" case expects.
                d.manualCheck()->setChecked(c.manual);
                EXPECT_EQ(d.valueEdit()->isEnabled(), c.manual) << c.name;
                if (c.typed)
                    d.valueEdit()->setText(QString::fromLatin1(c.typed));
            },
            c.ok, c.ok && c.projectOpen && c.manual && c.typed ? "compass_input" : nullptr);
        EXPECT_EQ(RunInputCompass(run.host), c.ok) << c.name;
        EXPECT_EQ(shown, QStringLiteral("1234.56789")) << c.name;
        EXPECT_FALSE(editEnabledAtStart) << c.name; // the switch was off
        EXPECT_EQ(run.writes, c.writes) << c.name;
        // The box comes from the missing project, not from the typed value: the settings in memory
        // take 45.3 all the same, and no write follows.
        EXPECT_EQ(run.boxes.size(), c.projectOpen ? 0u : 1u) << c.name;
        EXPECT_EQ(run.settings.bInputCompass, c.storedManual) << c.name;
        EXPECT_DOUBLE_EQ(run.settings.dInputCompass, c.storedValue) << c.name;
    }
}

TEST(CompassSettings, CorrectionCommandRefusesNoNumber)
{
    // Signs and trailing zeros are accepted, while an empty or non-numeric text is refused and
    // keeps the earlier 0.45.
    struct Case {
        const char* typed;
        bool accepted;
        double stored;
    } cases[] = {{"1.3000", true, 1.3}, {"-0.3030", true, -0.303}, {"abc", false, 0.45}, {"", false, 0.45}};
    for (const Case& c : cases) {
        CommandRun run;
        run.settings.dCompassCor = 0.45;
        // Needed for the refused texts, whose message box would otherwise wait for a click.
        BoxAnswerer boxes;
        QString shown;
        run.host.runDialog = answer<CCompassCorr>(
            [&](CCompassCorr& d) {
                shown = d.correctionEdit()->text();
                d.correctionEdit()->setText(QString::fromLatin1(c.typed));
            },
            true, c.accepted && c.stored > 1 ? "compass_correction" : nullptr);
        EXPECT_EQ(RunCompassCorrection(run.host), c.accepted) << c.typed;
        // The correction is shown without padding zeros, unlike the heading with its six decimals.
        EXPECT_EQ(shown, QStringLiteral("0.45"));
        EXPECT_EQ(boxes.texts.isEmpty(), c.accepted) << c.typed;
        EXPECT_DOUBLE_EQ(run.settings.dCompassCor, c.stored) << c.typed;
        EXPECT_EQ(run.writes, c.accepted ? 1 : 0) << c.typed;
    }
}

// A list text is read whole, as the instrument sheets read theirs: a short text is the number itself,
// and a text that names no port is no port rather than its leading digits.
TEST(PortAssignment, TextsToPortNumbers)
{
    // Far more digits than an integer can hold: the text has to be refused, not wrapped into some
    // port number.
    const std::string longDigits = "COM" + std::string(10000, '1');
    // There are three outcomes: a port from 1 to 255, 0 for a text that means no port (empty,
    // "内部端口" or "COM0"), and no value for a text to refuse. Case and outer blanks do not matter,
    // but "COM12,5" is not read as 12, and full-width digits are no digits.
    const std::pair<std::string, std::optional<int>> cases[] = {
        {"COM12", 12},          {"COM12 (/dev/ttyUSB3)", 12}, {"com7", 7},       {" COM5 ", 5},
        {"12", 12},             {"", 0},                      {"内部端口", 0},   {"COM0", 0},
        {"COM255", 255},        {"COM", std::nullopt},        {"COMx", std::nullopt},
        {"COM1e309", std::nullopt}, {"COM12,5", std::nullopt}, {"COM１２", std::nullopt},
        {"COM0x10", std::nullopt},  {"COM-1", std::nullopt},   {"COM256", std::nullopt},
        {"COM 3", std::nullopt},    {"TTY3", std::nullopt},    {longDigits, std::nullopt},
    };
    // The failure message shows the first 20 characters, which keeps the long case readable.
    for (const auto& [text, port] : cases)
        EXPECT_EQ(PortNumberFromFourth(text), port) << text.substr(0, 20);
}

TEST(PortAssignment, CommandOkCancelAndRowSettings)
{
    // In "cancel after settings" Cancel puts GPS1 back to 12, and the compass port from 4 to 12
    // and its use from 1 to 0. The baud rate of 4800 stays, as this dialog does not undo it. The
    // two writes are the sheet's own and that of the command, which also writes on Cancel.
    struct Case {
        const char* name;
        bool ok, projectOpen;
        const char* gps1Text;     // typed into the GPS1 list, nullptr for none
        bool compassSettings;     // "设置" of the compass row changes port, use and baud
        int gps1, sounder, compass, compassUse, compassBaud, writes;
    } cases[] = {
        {"ok untouched", true, true, nullptr, false, 12, 0, 12, 0, 9600, 1},
        {"ok COM15", true, true, "COM15", false, 15, 0, 12, 0, 9600, 1},
        {"ok short text", true, true, "7", false, 7, 0, 12, 0, 9600, 1},
        {"ok after settings", true, true, nullptr, true, 12, 0, 4, 1, 4800, 2},
        {"cancel after settings", false, true, "COM15", true, 12, 3, 12, 0, 4800, 2},
        {"cancel", false, true, nullptr, false, 12, 3, 12, 0, 9600, 1},
        {"no project", true, false, nullptr, false, 12, 0, 12, 0, 9600, 0},
    };
    for (const Case& c : cases) {
        CommandRun run;
        run.projectOpen = c.projectOpen;
        // The sounder row is disabled and shows "内部端口", so OK turns the stored 3 into 0 while
        // Cancel keeps 3.
        run.settings.nSounderPort = 3;
        std::vector<PortRow> rowsRun;
        // Stands in for the instrument sheet behind a row's settings button and records which row
        // asked for it.
        auto rowSettings = [&](PortRow row) {
            rowsRun.push_back(row);
            // The sheet sees the choices made so far and stores its own, writing as it does.
            EXPECT_EQ(run.settings.nGps1Port, c.gps1Text ? PortNumberFromFourth(c.gps1Text).value_or(-1) : 12) << c.name;
            // Changed behind the dialog's back, so the dialog has to read the row again once this
            // returns, or its OK would store the old port over the new one.
            run.settings.nCompassPort = 4;
            run.settings.nCompassUse = 1;
            run.settings.nCompassBandrate = 4800;
            ++run.writes;
        };
        QString sounderShown;
        // Both start at the value the checks below reject, so a callback that does not run is
        // noticed.
        bool sounderEnabled = true, gps1HasUse = true;
        run.host.runDialog = answer<CDialogCommInformation>(
            [&](CDialogCommInformation& d) {
                sounderShown = d.portList(PortRow::Sounder)->currentText();
                sounderEnabled = d.portList(PortRow::Sounder)->isEnabled();
                gps1HasUse = d.useCheck(PortRow::Gps1) != nullptr;
                // Typed before the settings button is clicked, because the callback expects the
                // GPS1 choice to be in the settings by then.
                if (c.gps1Text)
                    d.portList(PortRow::Gps1)->setEditText(QString::fromUtf8(c.gps1Text));
                if (c.compassSettings) {
                    d.settingsButton(PortRow::Compass)->click();
                    // Four characters are compared, as the list may add a device path after the
                    // port name.
                    EXPECT_EQ(d.portList(PortRow::Compass)->currentText().left(4), QStringLiteral("COM4")) << c.name;
                    EXPECT_TRUE(d.useCheck(PortRow::Compass)->isChecked()) << c.name;
                }
            },
            c.ok, c.compassSettings && c.ok ? "port_assignment" : nullptr);
        // The command receives the row callback as an argument and hands it on to the dialog's
        // buttons.
        EXPECT_EQ(RunPortAssignment(run.host, rowSettings), c.ok) << c.name;
        EXPECT_EQ(sounderShown, QStringLiteral("内部端口")) << c.name;
        EXPECT_FALSE(sounderEnabled) << c.name;
        EXPECT_FALSE(gps1HasUse) << c.name;
        EXPECT_EQ(rowsRun.size(), c.compassSettings ? 1u : 0u) << c.name;
        const auto& s = run.settings;
        EXPECT_EQ(s.nGps1Port, c.gps1) << c.name;
        EXPECT_EQ(s.nSounderPort, c.sounder) << c.name;
        EXPECT_EQ(s.nCompassPort, c.compass) << c.name;
        EXPECT_EQ(s.nCompassUse, c.compassUse) << c.name;
        EXPECT_EQ(s.nCompassBandrate, c.compassBaud) << c.name;
        EXPECT_EQ(s.nHeightPort, 12) << c.name; // the inclinometer row is not offered and keeps its port
        // Without a project OK still changes the ports in memory, but the count stays 0.
        EXPECT_EQ(run.writes, c.writes) << c.name;
        EXPECT_EQ(run.boxes.size(), c.projectOpen ? 0u : 1u) << c.name;
    }
}

// The small dialogs read a field whole, within what its key of the settings file holds (a zone of 25
// would leave the project unable to open), and name the field they refuse.
TEST(SettingsFields, TypedTextsAreTakenWholeWithinTheFilesRangeOrRefusedByName)
{
    struct Case {
        const char* text;
        bool wholeNumber; // typed into the smoothing dialog's count, else the time zone
        bool taken;
        // Used for the taken texts alone; a refused text is compared with the starting value
        // instead.
        double value;
    } cases[] = {
        {"+8", false, true, 8},        {" 2.5 ", false, true, 2.5},  {"-0", false, true, 0},
        {"", false, false, 0},         {"8h", false, false, 0},      {"+-8", false, false, 0},
        {"nan", false, false, 0},      {"1e309", false, false, 0},   {"12,5", false, false, 0},
        {"25", false, false, 0},       {"3.5", true, false, 0},      {"-1", true, false, 0},
        {"0x10", true, false, 0},      {"2147483647", true, true, 2147483647},
    };
    for (const Case& c : cases) {
        CommandRun run;
        // The starting values 1 and 3 differ from every accepted value in the table, so a stored
        // text and an untouched setting cannot be confused.
        run.settings.dGMTTime = 1;
        run.settings.nPosSmooth = 3;
        BoxAnswerer boxes;
        const QString text = QString::fromUtf8(c.text);
        bool taken = false;
        if (c.wholeNumber) {
            run.host.runDialog = answer<CSmoothSetting>([&](CSmoothSetting& d) { d.positionEdit()->setText(text); }, true);
            taken = RunSmoothSetup(run.host);
            // Comparing the count with a double is exact even for 2147483647, the largest 32-bit
            // integer, because a double holds every integer of that size.
            EXPECT_EQ(run.settings.nPosSmooth, c.taken ? c.value : 3) << c.text;
        } else {
            run.host.runDialog = answer<CZoneSet>([&](CZoneSet& d) { d.zoneEdit()->setText(text); }, true);
            // A zone may carry a sign, a fraction and outer blanks, but "8h" is not taken as 8.
            taken = RunTimeZoneSetup(run.host);
            EXPECT_EQ(run.settings.dGMTTime, c.taken ? c.value : 1) << c.text;
        }
        EXPECT_EQ(taken, c.taken) << c.text;
        // Must stop the test on failure, since the next check reads the first text of the list.
        ASSERT_EQ(boxes.texts.size(), c.taken ? 0 : 1) << c.text;
        // The message begins with the label of the refused field, which tells the user where to
        // correct the entry.
        if (!c.taken)
            EXPECT_TRUE(boxes.texts[0].startsWith(c.wholeNumber ? QStringLiteral("位置平滑：")
                                                                : QStringLiteral("输出当地时区号：")))
                << boxes.texts[0].toStdString();
    }
}

TEST(SmallSettings, SmoothTimeZoneAndWorkAreaCommands)
{
    // Each row bundles a command with the answer to its dialog and a test of what was stored, so
    // the loop below treats the different dialogs alike.
    struct Case {
        const char* name;
        std::function<bool(SettingsCommandHost&)> run;
        // A factory and not a finished answer, because OK or Cancel is fixed when the answer is
        // built and each row needs both.
        std::function<std::function<int(QDialog&)>(bool ok)> answer;
        std::function<bool(const project::ProjectSettings&)> stored;
        bool ok;
    } cases[] = {
        {"smoothing", RunSmoothSetup,
         [](bool ok) {
             return answer<CSmoothSetting>(
                 [](CSmoothSetting& d) {
                     d.positionEdit()->setText(QStringLiteral("5"));
                     d.headingEdit()->setText(QStringLiteral("0"));
                 },
                 ok, ok ? "smooth_setting" : nullptr);
         },
         [](const project::ProjectSettings& s) { return s.nPosSmooth == 5 && s.nHeadingSmooth == 0; }, true},
        {"time zone -4", RunTimeZoneSetup,
         [](bool ok) {
             // A negative zone is as valid as a positive one; the next row adds an explicit plus
             // sign.
             return answer<CZoneSet>([](CZoneSet& d) { d.zoneEdit()->setText(QStringLiteral("-4")); }, ok,
                                     ok ? "zone_set" : nullptr);
         },
         [](const project::ProjectSettings& s) { return s.dGMTTime == -4.0; }, true},
        {"time zone +8", RunTimeZoneSetup,
         [](bool ok) { return answer<CZoneSet>([](CZoneSet& d) { d.zoneEdit()->setText(QStringLiteral("+8")); }, ok); },
         [](const project::ProjectSettings& s) { return s.dGMTTime == 8.0; }, true},
        {"work area of width and height 0", RunWorkRangeSetup,
         [](bool ok) {
             return answer<CWorkRangeSetup>(
                 [](CWorkRangeSetup& d) {
                     d.showCheck()->setChecked(true);
                     // The fields are, in order, width, height, the x start, the y start and the
                     // scale, as the stored fields checked below show. Zero is accepted for width
                     // and height.
                     const char* texts[5] = {"0", "0", "3378000.5", "-12.25", "5000"};
                     for (int i = 0; i < 5; ++i)
                         d.edit(i)->setText(QString::fromLatin1(texts[i]));
                 },
                 ok, ok ? "work_range" : nullptr);
         },
         [](const project::ProjectSettings& s) {
             // Exact comparison of doubles works here because 3378000.5 and -12.25 have exact
             // binary forms.
             return s.nDisRange == 1 && s.dRangeWidth == 0 && s.dRangeHeight == 0 && s.dRangeXs == 3378000.5 &&
                    s.dRangeYw == -12.25 && s.nRangeScale == 5000;
         },
         true},
    };
    for (const Case& c : cases) {
        // The same edits are made both times, so with Cancel the test shows that typed values are
        // dropped.
        for (bool ok : {true, false}) {
            CommandRun run;
            // The starting values must not satisfy any row's stored check, or an OK that stored
            // nothing would pass.
            run.settings.nPosSmooth = 3;
            run.settings.dGMTTime = 1;
            run.settings.nRangeScale = 1000;
            const project::ProjectSettings before = run.settings;
            run.host.runDialog = c.answer(ok);
            EXPECT_EQ(c.run(run.host), ok) << c.name;
            // One predicate serves both answers: true after OK, false after Cancel.
            EXPECT_EQ(c.stored(run.settings), ok) << c.name;
            if (!ok) {
                // Guards the table itself: a predicate that already held for the untouched
                // settings would prove nothing.
                EXPECT_EQ(c.stored(before), false) << c.name;
            }
            EXPECT_EQ(run.writes, ok ? 1 : 0) << c.name;
        }
    }
}

// The typed scale is beyond a 32-bit integer, whose largest value is 2147483647. It must be
// refused with a message and not wrapped or clipped to a number that fits.
TEST(SmallSettings, WorkAreaScaleBeyondTheStoredRangeIsRefused)
{
    CommandRun run;
    run.settings.nRangeScale = 1000;
    BoxAnswerer boxes;
    // Field 4 is the scale; the others keep what the dialog loaded, so the one box belongs to the
    // scale.
    run.host.runDialog = answer<CWorkRangeSetup>(
        [](CWorkRangeSetup& d) { d.edit(4)->setText(QStringLiteral("100000000000")); }, true);
    EXPECT_FALSE(RunWorkRangeSetup(run.host));
    EXPECT_EQ(run.settings.nRangeScale, 1000);
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(run.writes, 0);
}

TEST(SmallSettings, SystemSettingsColoursAndFontSize)
{
    // The size 45 is not among the list's choices, yet it has to be shown and come back unchanged
    // on OK.
    struct Case {
        const char* name;
        bool ok;
        int storedSize;
        const char* chosenSize; // nullptr: left
        int size;
        int writes;
    } cases[] = {
        {"ok unchanged", true, 50, nullptr, 50, 1},
        {"ok size not in the list", true, 45, nullptr, 45, 1},
        {"ok another size", true, 50, "70", 70, 1},
        {"cancel", false, 50, "70", 50, 0},
    };
    for (const Case& c : cases) {
        CommandRun run;
        // Program settings are kept apart from the project's, so the command gets its own write
        // function and is counted separately.
        shell::ProgramSettings program;
        program.m_ldeepFontSize = c.storedSize;
        // Auto start has a hidden check box: the user cannot change it, and its stored 1 must come
        // through OK.
        program.m_bAutoStart = 1;
        int programWrites = 0;
        bool autoStartShown = true;
        run.host.runDialog = answer<CSystemSet>(
            [&](CSystemSet& d) {
                EXPECT_EQ(d.picker(0)->GetColor(), shell::ColorRef(program.m_lbkColor)) << c.name;
                EXPECT_EQ(d.fontSizeList()->currentText(), QString::number(c.storedSize)) << c.name;
                // isHidden() is used because isVisible() is false for every child of a dialog that
                // has not been shown, which would hide a wrongly offered box from this check. A
                // missing check box counts as not shown.
                autoStartShown = d.findChild<QCheckBox*>() && !d.findChild<QCheckBox*>()->isHidden();
                // The third picker ends up in m_lboatColor; it is changed in every case so that
                // Cancel has something to discard.
                d.picker(2)->SetColor(shell::Rgb(1, 2, 3));
                if (c.chosenSize)
                    d.fontSizeList()->setCurrentText(QString::fromLatin1(c.chosenSize));
            },
            c.ok, c.ok && c.chosenSize ? "system_set" : nullptr);
        EXPECT_EQ(RunSystemSetup(run.host, program, [&] { ++programWrites; }), c.ok) << c.name;
        EXPECT_FALSE(autoStartShown) << c.name;
        EXPECT_EQ(program.m_ldeepFontSize, c.size) << c.name;
        // After Cancel the colour must equal that of a freshly built settings object, which is how
        // the test began.
        EXPECT_EQ(program.m_lboatColor, c.ok ? int(shell::Rgb(1, 2, 3)) : shell::ProgramSettings{}.m_lboatColor) << c.name;
        EXPECT_EQ(program.m_bAutoStart, 1) << c.name;
        EXPECT_EQ(programWrites, c.writes) << c.name;
        EXPECT_EQ(run.writes, 0) << c.name; // the project settings are not touched
    }
}

// The size list goes through the checked reader: a stored size outside what a font may be is shown
// but refused on OK, naming the field, and nothing is written until a size from the list is chosen.
TEST(SmallSettings, SystemSetupRefusesAFontSizeOutOfRange)
{
    // 2000000000 still fits an integer, so it is the font range that refuses it, not a failed
    // conversion. The last row starts from the same size and passes once 30 is chosen.
    const struct {
        int storedSize;
        const char* chosenSize; // nullptr: left
        bool taken;
    } cases[] = {{2000000000, nullptr, false}, {0, nullptr, false}, {-5, nullptr, false}, {2000000000, "30", true}};
    for (const auto& c : cases) {
        // Names the stored size in each failure of this pass, so the checks below need no message
        // of their own.
        SCOPED_TRACE(c.storedSize);
        CommandRun run;
        BoxAnswerer boxes;
        shell::ProgramSettings program;
        program.m_ldeepFontSize = c.storedSize;
        int programWrites = 0;
        run.host.runDialog = answer<CSystemSet>(
            [&](CSystemSet& d) {
                // A valid change made beside the bad size: on refusal it must not be stored
                // either, so OK takes all fields or none.
                d.picker(2)->SetColor(shell::Rgb(1, 2, 3));
                if (c.chosenSize)
                    d.fontSizeList()->setCurrentText(QString::fromLatin1(c.chosenSize));
            },
            true);
        EXPECT_EQ(RunSystemSetup(run.host, program, [&] { ++programWrites; }), c.taken);
        // A refused size stays in the settings as it was, not replaced by a default.
        EXPECT_EQ(program.m_ldeepFontSize, c.taken ? 30 : c.storedSize);
        EXPECT_EQ(programWrites, c.taken ? 1 : 0);
        EXPECT_EQ(program.m_lboatColor, c.taken ? int(shell::Rgb(1, 2, 3)) : shell::ProgramSettings{}.m_lboatColor);
        if (!c.taken) {
            // Stops here if no box appeared, as the next line reads the first text.
            ASSERT_EQ(boxes.texts.size(), 1);
            EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("字体大小："))) << boxes.texts[0].toStdString();
        } else {
            // Once a listed size is chosen, the bad stored one must bring no message.
            EXPECT_TRUE(boxes.texts.isEmpty());
        }
    }
}

} // namespace
