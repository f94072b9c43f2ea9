// Fathomix as a crew starts it, against a scripted sounder on a pseudo-terminal: the survey
// settings with their hidden steps and spins, the gain buttons, the range grade the sounder reports
// and the heave sensor's correction of the depths.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <fstream>
#include <mutex>
#include <sstream>

#include "composed_fathomix.h"
#include "pty_pair.h"
#include "sounder/depth_para.h"
#include "sounder/pty_sounder.h"
#include "sounder/recording_session.h"
#include "sounder/settings_forms.h"
#include "sounder/ui/es_normal_set_dlg.h"
#include "sounder/ui/survey_set_dlg.h"
#include "sounder/view_commands.h"

namespace {

using apptest::ComposedFathomix;
using apptest::ModalWindows;
using apptest::answerLater;
using namespace sounder;

constexpr int kSounderCom = 81;
constexpr int kHeaveCom = 82;

// A sounder that answers the manual and automatic starts and the survey query, and keeps every line it was sent.
class ScriptedSounder {
public:
    ScriptedSounder() : m_pty(kSounderCom)
    {
        m_pty.script([this](const std::string& line) {
            std::lock_guard lock(m_mutex);
            m_lines.push_back(line);
            if (line == "$ESHAND\r\n")
                return std::string("$ESOK\r\n");
            if (line == "$ESAUTO\r\n")
                return std::string("$ESOK\r\n$ESAUTO,0.10,0.4,0,1,1,0.1,0,0\r\n");
            if (line.rfind("$log,ESSURV", 0) == 0)
                return std::string("$ESSURV,0.60,1510.00,1.50,999,1\r\n");
            return std::string();
        });
    }
    ~ScriptedSounder() { m_pty.stopScript(); }
    bool ok() const { return m_pty.ok(); }
    void write(const std::string& bytes) { m_pty.write(bytes); }
    // The lines sent so far that start with `prefix`.
    std::vector<std::string> sent(const std::string& prefix)
    {
        std::lock_guard lock(m_mutex);
        std::vector<std::string> out;
        for (const std::string& l : m_lines)
            if (l.rfind(prefix, 0) == 0)
                out.push_back(l);
        return out;
    }

private:
    testsupport::PtySounder m_pty;
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

ComposedFathomix::Start sounderStart(int language = kLanguageEnglish, const std::string& moreConfig = {})
{
    ComposedFathomix::Start start = ComposedFathomix::inLanguage(language);
    start.settingsFiles = {{"Config.ini", "[COM_ES]\r\nPort=COM" + std::to_string(kSounderCom) + "\r\n" + moreConfig}};
    return start;
}

// The sounder on its line and a heave sensor in text form on its own.
ComposedFathomix::Start heaveSensorStart()
{
    return sounderStart(kLanguageEnglish,
                        "[COM_HeaveSensor]\r\nPort=COM" + std::to_string(kHeaveCom) + "\r\n[HeaveSensor]\r\nInputType=0\r\n");
}

std::int64_t recordsOfKind(CFathomixDoc& doc, std::uint32_t kind)
{
    std::int64_t n = 0;
    for (std::int64_t i = 0; i < doc.Store().GetCount(); ++i)
        if (const CESPulse* r = doc.Store().GetRecord(i); r && r->kind() == kind)
            ++n;
    return n;
}

std::size_t occurrences(const std::filesystem::path& file, const std::string& word)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    std::size_t n = 0;
    for (auto at = s.find(word); at != std::string::npos; at = s.find(word, at + 1))
        ++n;
    return n;
}

// Starts the sounder by hand and records into day1.pl1.
void startRecording(ComposedFathomix& fathomix, ModalWindows& modals)
{
    ASSERT_TRUE(fathomix.startSounder(modals, cmd::Manual));
    modals.answerFile(QString::fromStdString((fathomix.folders().data() / "day1.pl1").string()));
    fathomix.view().Button(cmd::Record)->click();
    ASSERT_EQ(fathomix.doc().GetRunState(), kRecording);
}

// The crew steps the focused draft and spins the velocity with the hidden controls, then OK: the
// sounder gets the values, and with "Display parameter" on the recording gets a settings record
// and its parameter log the whole set again.
TEST(FathomixSounder, TheSurveySettingsSendStepsAndSpinsAndRecordThemOnOk)
{
    ScriptedSounder sounder;
    ASSERT_TRUE(sounder.ok());
    ComposedFathomix fathomix(sounderStart());
    ASSERT_TRUE(fathomix.ok());
    ASSERT_TRUE(fathomix.checked(cmd::DisplayParameter)); // as a fresh installation has it
    ModalWindows modals;
    startRecording(fathomix, modals);
    EXPECT_EQ(recordsOfKind(fathomix.doc(), CESPulse::kSettings), 1);

    QString stepped, spun;
    answerLater<CSurveySetDlg>(modals, [&](CSurveySetDlg& dialog) {
        EXPECT_TRUE(testsupport::waitFor([&] { return dialog.windowTitle().endsWith(QStringLiteral(" - Syncro")); }));
        dialog.activateWindow();
        dialog.Edit(CSurveySetDlg::kDraft)->setFocus();
        EXPECT_TRUE(testsupport::waitFor([&] { return dialog.Edit(CSurveySetDlg::kDraft)->hasFocus(); }));
        dialog.findChild<QPushButton*>(QStringLiteral("step+0.1"))->click();
        stepped = dialog.Edit(CSurveySetDlg::kDraft)->text();
        dialog.findChild<QAbstractSpinBox*>(QStringLiteral("velocitySpin"))->stepUp();
        spun = dialog.Edit(CSurveySetDlg::kVelocity)->text();
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("OK"))
                b->click();
    });
    ASSERT_TRUE(fathomix.run(cmd::SurveySettings));
    EXPECT_EQ(stepped, QStringLiteral("0.70m"));
    EXPECT_EQ(spun, QStringLiteral("1510.50m"));
    const auto sets = sounder.sent("$set,ESSURV");
    ASSERT_FALSE(sets.empty());
    EXPECT_EQ(sets.back().rfind("$set,ESSURV,0.70,1510.50,1.50,", 0), 0u) << sets.back();
    EXPECT_FLOAT_EQ(DepthPara().Draft, 0.7f);

    ASSERT_EQ(recordsOfKind(fathomix.doc(), CESPulse::kSettings), 2);
    const CESPulse* last = nullptr;
    for (std::int64_t i = 0; i < fathomix.doc().Store().GetCount(); ++i)
        if (const CESPulse* r = fathomix.doc().Store().GetRecord(i); r->kind() == CESPulse::kSettings)
            last = r;
    const SounderParams params = ReadParamsRecord(*last);
    EXPECT_FLOAT_EQ(params.draft, 0.7f);
    EXPECT_FLOAT_EQ(params.soundSpeed, 1510.5f);

    fathomix.view().Button(cmd::Record)->click(); // the log goes to its file
    const std::filesystem::path log = fathomix.doc().PathName().string() + ".txt";
    // At the start of the recording, the sent group, and the whole set once more after OK.
    EXPECT_EQ(occurrences(log, "Surveying:"), 3u);
    fathomix.frame().CloseWithoutAsking();
}

// Fathomix recording into day1.pl1 from a sounder started by hand.
class FathomixRecording : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sounder.ok());
        ASSERT_TRUE(fathomix.ok());
        startRecording(fathomix, modals);
    }
    void TearDown() override { fathomix.frame().CloseWithoutAsking(); }

    ScriptedSounder sounder; // first: its line is there before the program opens the port
    ComposedFathomix fathomix{sounderStart()};
    ModalWindows modals;
};

// Auto while the sounder runs automatically stops it, with three stop commands, and Record is no
// longer offered; Manual then starts it again, in manual mode.
TEST(FathomixSounder, TheRunningModeChosenAgainStopsTheSounder)
{
    ScriptedSounder sounder;
    ASSERT_TRUE(sounder.ok());
    ComposedFathomix fathomix(sounderStart());
    ASSERT_TRUE(fathomix.ok());
    ModalWindows modals;
    ASSERT_TRUE(fathomix.run(cmd::Auto));
    ASSERT_EQ(fathomix.doc().m_sounderRunning, 1);
    EXPECT_TRUE(fathomix.checked(cmd::Auto));
    EXPECT_TRUE(fathomix.enabled(cmd::Record));

    ASSERT_TRUE(fathomix.run(cmd::Auto));
    EXPECT_EQ(fathomix.doc().m_sounderRunning, 0);
    EXPECT_TRUE(testsupport::waitFor([&] { return sounder.sent("$ESSTOP").size() == 3; })) << sounder.sent("$ESSTOP").size();
    EXPECT_FALSE(fathomix.checked(cmd::Auto));
    EXPECT_FALSE(fathomix.enabled(cmd::Record));

    ASSERT_TRUE(fathomix.run(cmd::Manual));
    EXPECT_EQ(fathomix.doc().m_sounderRunning, 1);
    EXPECT_TRUE(fathomix.checked(cmd::Manual));
    EXPECT_FALSE(fathomix.checked(cmd::Auto));
    EXPECT_TRUE(fathomix.enabled(cmd::Record));
    EXPECT_TRUE(testsupport::waitFor([&] { return sounder.sent("$ESOPEN").size() == 2; })) << sounder.sent("$ESOPEN").size();
    EXPECT_EQ(sounder.sent("$ESSTOP").size(), 3u);
    fathomix.frame().CloseWithoutAsking();
}

// OK while nothing records sends the values and no more: the parameter log of the recording that
// ended is not started again, so its text file gains no second parameter set.
TEST_F(FathomixRecording, TheSurveySettingsOkWhileIdleLeavesTheEndedRecordingsLogAlone)
{
    fathomix.view().Button(cmd::Record)->click();
    ASSERT_EQ(fathomix.doc().GetRunState(), kIdle);
    const std::filesystem::path log = fathomix.doc().PathName().string() + ".txt";
    ASSERT_EQ(occurrences(log, "Surveying:"), 1u);

    answerLater<CSurveySetDlg>(modals, [&](CSurveySetDlg& dialog) {
        EXPECT_TRUE(testsupport::waitFor([&] { return dialog.windowTitle().endsWith(QStringLiteral(" - Syncro")); }));
        dialog.Edit(CSurveySetDlg::kDraft)->setText(QStringLiteral("0.80"));
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("OK"))
                b->click();
    });
    ASSERT_TRUE(fathomix.run(cmd::SurveySettings));
    ASSERT_TRUE(testsupport::waitFor([&] { return !sounder.sent("$set,ESSURV,0.80,").empty(); }));
    fathomix.doc().CloseRecordFile(); // as at exit: any pending log text goes to the file
    EXPECT_EQ(occurrences(log, "Surveying:"), 1u);
}

// The window's title tells the crew what the echogram is doing: "(Recording)" while recording,
// gone once it stops; "(Replaying)" during a replay, also after a change of units, and the bare
// model name once the replay has ended.
TEST_F(FathomixRecording, TheTitleTellsARecordingAndAReplay)
{
    auto title = [&] { return fathomix.frame().windowTitle(); };
    EXPECT_TRUE(testsupport::waitFor([&] { return title().contains(QStringLiteral("(Recording)")); }))
        << title().toStdString();
    fathomix.view().Button(cmd::Record)->click();
    EXPECT_EQ(title(), QStringLiteral("TLQ-410"));

    const std::filesystem::path file = ComposedFathomix::writePulseFile(fathomix.folders().data() / "day2.pl1", 3000);
    modals.answerFile(QString::fromStdString(file.string()));
    ASSERT_TRUE(fathomix.run(cmd::Open));
    ASSERT_TRUE(testsupport::waitFor([&] { return g_bReplaying; }, 20000));
    ASSERT_TRUE(fathomix.run(cmd::British));
    EXPECT_TRUE(title().contains(QStringLiteral("(Replaying)"))) << title().toStdString();
    EXPECT_FALSE(title().contains(QStringLiteral("(Recording)"))) << title().toStdString();
    ASSERT_TRUE(fathomix.run(cmd::Metric));
    ASSERT_TRUE(fathomix.run(cmd::EndReplay));
    EXPECT_EQ(title(), QStringLiteral("TLQ-410"));
}

// The marks exported under a name typed without extension go to a file of the chosen type.
TEST_F(FathomixRecording, ExportedMarksTakeTheChosenTypesExtension)
{
    fathomix.view().Button(cmd::Mark)->click();
    fathomix.view().Button(cmd::Mark)->click();
    fathomix.view().Button(cmd::Record)->click();

    const struct {
        const char* typed;
        const char* filter; // none: the dialog's first, text files
        const char* written;
    } cases[] = {{"marks", nullptr, "marks.txt"}, {"marks2", "Excel CSV (*.csv)", "marks2.csv"}, {"marks3.dat", nullptr, "marks3.dat"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromStdString((fathomix.folders().data() / c.typed).string());
        modals.answerDialog<QFileDialog>([&](QFileDialog& dialog) {
            if (c.filter)
                dialog.selectNameFilter(QString::fromLatin1(c.filter));
            dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(typed);
            QMetaObject::invokeMethod(&dialog, "accept");
        });
        ComposedFathomix::answerBox(modals, QStringLiteral("Succeed"));
        ASSERT_TRUE(fathomix.run(cmd::ExportMarks));
        const std::filesystem::path written = fathomix.folders().data() / c.written;
        EXPECT_TRUE(std::filesystem::exists(written));
        EXPECT_EQ(occurrences(written, ",LF,"), 2u);
    }
}

// With nobody answering on the sounder's line, OK in the sounder's device settings waits for the
// read-back's reply on the event loop: the window goes on meanwhile (a timer that is due runs),
// instead of standing still for a second at every OK.
TEST(FathomixSounder, TheDeviceSettingsWaitForASilentSounderWithoutStoppingTheWindow)
{
    testsupport::PtySounder silent(kSounderCom);
    ASSERT_TRUE(silent.ok());
    ComposedFathomix fathomix(sounderStart());
    ASSERT_TRUE(fathomix.ok());
    ModalWindows modals;
    bool seenWaiting = false, done = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { seenWaiting |= fathomix.doc().Echo().WaitingForReply(); });
    watch.start(10);
    answerLater<CESNormalSetDlg>(modals, [&](CESNormalSetDlg& dialog) {
        QObject::connect(&dialog, &QDialog::finished, [&] { done = true; });
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("OK"))
                b->click();
    });
    ASSERT_TRUE(fathomix.run(cmd::DeviceSettings));
    ASSERT_TRUE(testsupport::waitFor([&] { return done; }, 30000));
    EXPECT_TRUE(seenWaiting) << "the window's timers ran while a reply was awaited";
    EXPECT_FALSE(fathomix.doc().Echo().WaitingForReply());
    fathomix.frame().CloseWithoutAsking();
}

// Apply sends and leaves the dialog open; the read-back starts once the sounder has had its pause.
// Default then only changes what is shown, and Cancel sends nothing more.
TEST(FathomixSounder, TheSurveySettingsApplyThenDefaultAndCancelSendOnce)
{
    ScriptedSounder sounder;
    ASSERT_TRUE(sounder.ok());
    ComposedFathomix fathomix(sounderStart());
    ASSERT_TRUE(fathomix.ok());
    ModalWindows modals;
    QString afterApply, afterDefault;
    bool shallowLocked = false;
    answerLater<CSurveySetDlg>(modals, [&](CSurveySetDlg& dialog) {
        auto button = [&](const char* text) {
            for (QPushButton* b : dialog.findChildren<QPushButton*>())
                if (b->text() == QString::fromLatin1(text))
                    return b;
            return static_cast<QPushButton*>(nullptr);
        };
        EXPECT_TRUE(testsupport::waitFor([&] { return dialog.windowTitle().endsWith(QStringLiteral(" - Syncro")); }));
        dialog.findChild<QCheckBox*>(QStringLiteral("shallowSwitch"))->click();
        shallowLocked = !dialog.Edit(CSurveySetDlg::kShallow)->isEnabled();
        dialog.Edit(CSurveySetDlg::kVelocity)->setText(QStringLiteral("1700"));
        button("Apply")->click();
        EXPECT_TRUE(dialog.Settling());
        EXPECT_TRUE(testsupport::waitFor(
            [&] { return !dialog.Settling() && dialog.windowTitle().endsWith(QStringLiteral(" - Syncro")); }));
        afterApply = dialog.Edit(CSurveySetDlg::kVelocity)->text();
        button("Default")->click();
        afterDefault = dialog.Edit(CSurveySetDlg::kVelocity)->text();
        button("Cancel")->click();
    });
    ASSERT_TRUE(fathomix.run(cmd::SurveySettings));
    EXPECT_TRUE(shallowLocked);
    EXPECT_EQ(afterApply, QStringLiteral("1510.00m")); // the sounder's answer to the read-back
    EXPECT_EQ(afterDefault, QStringLiteral("1480.00m"));
    const auto sets = sounder.sent("$set,ESSURV");
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].rfind("$set,ESSURV,0.60,1700.00,1.50,", 0), 0u) << sets[0];
    EXPECT_EQ(sounder.sent("$log,ESSURV").size(), 2u); // at the start and after the pause
    fathomix.frame().CloseWithoutAsking();
}

// The gain buttons under the echogram move the gain one step within 1 to 7 and send it at once.
TEST(FathomixSounder, TheGainButtonsSendTheGainWithinItsSteps)
{
    ScriptedSounder sounder;
    ASSERT_TRUE(sounder.ok());
    ComposedFathomix fathomix(sounderStart());
    ASSERT_TRUE(fathomix.ok());
    auto* up = fathomix.view().findChild<QPushButton*>(QStringLiteral("gainUp"));
    auto* down = fathomix.view().findChild<QPushButton*>(QStringLiteral("gainDown"));
    auto* gain = fathomix.view().findChild<QLabel*>(QStringLiteral("gainText"));
    ASSERT_TRUE(up && down && gain);
    ASSERT_EQ(gain->text(), QStringLiteral("1"));

    down->click(); // already at the lowest step: nothing is sent
    up->click();
    up->click();
    EXPECT_EQ(gain->text(), QStringLiteral("3"));
    down->click();
    EXPECT_EQ(gain->text(), QStringLiteral("2"));
    for (int i = 0; i < 8; ++i)
        up->click();
    EXPECT_EQ(gain->text(), QStringLiteral("7"));
    std::vector<std::string> gains;
    ASSERT_TRUE(testsupport::waitFor([&] { return sounder.sent("$set,ESSENS").size() >= 8; }));
    for (const std::string& line : sounder.sent("$set,ESSENS"))
        gains.push_back(line.substr(12, line.find(',', 12) - 12));
    EXPECT_EQ(gains, (std::vector<std::string>{"2", "3", "2", "3", "4", "5", "6", "7"}));
    fathomix.frame().CloseWithoutAsking();
}

// The grade the sounder reports sets the echogram's range only while the range changes
// automatically, and a recording notes the new range.
TEST(FathomixSounder, AGradeFromTheSounderSetsTheRangeOnlyInAutomaticChange)
{
    ScriptedSounder sounder;
    ASSERT_TRUE(sounder.ok());
    ComposedFathomix fathomix(sounderStart());
    ASSERT_TRUE(fathomix.ok());
    ModalWindows modals;
    startRecording(fathomix, modals);

    // The range items carry their grade, not their command: found by their English text.
    auto rangeItem = [&](const QString& text) {
        for (QAction* a : fathomix.menuActions())
            if (a->text() == text)
                return a;
        return static_cast<QAction*>(nullptr);
    };
    QAction* automatic = rangeItem(QStringLiteral("Auto Change"));
    ASSERT_NE(automatic, nullptr);
    ASSERT_TRUE(fathomix.click(automatic));
    const std::int64_t rulers = recordsOfKind(fathomix.doc(), CESPulse::kRuler);
    sounder.write("$ESGRAD,3\r\n");
    EXPECT_TRUE(testsupport::waitFor([] { return DepthPara().ViewHeight == ViewHeightOfGrade(3); }));
    EXPECT_EQ(recordsOfKind(fathomix.doc(), CESPulse::kRuler), rulers + 1);

    // A fixed range (8 m) stays whatever the sounder reports.
    QAction* eight = rangeItem(QStringLiteral("8m"));
    ASSERT_NE(eight, nullptr);
    ASSERT_TRUE(fathomix.click(eight));
    ASSERT_EQ(DepthPara().ViewHeight, ViewHeightOfGrade(1));
    const std::int64_t fixedRulers = recordsOfKind(fathomix.doc(), CESPulse::kRuler);
    sounder.write("$ESGRAD,5\r\n$ESDEPT,4.00\r\n");
    EXPECT_TRUE(testsupport::waitFor([&] { return fathomix.view().DepthText() == QStringLiteral("4.00m"); }));
    EXPECT_EQ(DepthPara().ViewHeight, ViewHeightOfGrade(1));
    EXPECT_EQ(recordsOfKind(fathomix.doc(), CESPulse::kRuler), fixedRulers);
    fathomix.frame().CloseWithoutAsking();
}

// A heave reading corrects the depths the sounder sends until its next pulse.
TEST(FathomixSounder, HeaveFromTheSensorCorrectsTheDepthsUntilTheNextPulse)
{
    ScriptedSounder sounder;
    testsupport::PtyPair heave(kHeaveCom);
    ASSERT_TRUE(sounder.ok() && heave.ok());
    ComposedFathomix fathomix(heaveSensorStart());
    ASSERT_TRUE(fathomix.ok());

    // Heave up 0.12 m: the depths read 0.12 m deeper.
    heave.send(":000000 -0012U 0000 0000\r\n");
    ASSERT_TRUE(testsupport::waitFor([&] { return fathomix.doc().Echo().DepthOffset != 0.0f; }));
    sounder.write("$ESDEPT,10.00\r\n");
    EXPECT_TRUE(testsupport::waitFor([&] { return fathomix.view().DepthText() == QStringLiteral("10.12m"); }))
        << fathomix.view().DepthText().toStdString();
    // A pulse is still corrected, then the correction is spent.
    sounder.write("$ESPULS,1100,900,10,904,50\r\n");
    EXPECT_TRUE(testsupport::waitFor([&] { return fathomix.view().DepthText() == QStringLiteral("11.12m"); }))
        << fathomix.view().DepthText().toStdString();
    sounder.write("$ESDEPT,10.00\r\n");
    EXPECT_TRUE(testsupport::waitFor([&] { return fathomix.view().DepthText() == QStringLiteral("10.00m"); }))
        << fathomix.view().DepthText().toStdString();
    fathomix.frame().CloseWithoutAsking();
}

// Heave that comes while a pulse file replays corrects nothing; once the replay has ended the
// sensor is heard again and corrects the live depths.
TEST(FathomixSounder, HeaveDuringAReplayIsLeftOutAndTheSensorIsHeardAfterIt)
{
    ScriptedSounder sounder;
    testsupport::PtyPair heave(kHeaveCom);
    ASSERT_TRUE(sounder.ok() && heave.ok());
    ComposedFathomix fathomix(heaveSensorStart());
    ASSERT_TRUE(fathomix.ok());
    const std::filesystem::path file = ComposedFathomix::writePulseFile(fathomix.folders().data() / "day1.pl1", 5000);
    ModalWindows modals;
    modals.answerFile(QString::fromStdString(file.string()));
    ASSERT_TRUE(fathomix.run(cmd::Open));
    ASSERT_TRUE(testsupport::waitFor([&] { return g_bReplaying; }, 20000));

    heave.send(":000000 -0012U 0000 0000\r\n");
    CFathomixDoc& doc = fathomix.doc();
    ASSERT_TRUE(testsupport::waitFor([&] {
        return doc.Heave().GetData().find("-0012U") != std::string::npos || doc.Echo().DepthOffset != 0.0f;
    }));
    // The reading's notification has come and gone once the replay has drawn a few more records.
    const std::int64_t at = doc.Store().GetCurrentIndex();
    ASSERT_TRUE(testsupport::waitFor([&] { return doc.Store().GetCurrentIndex() > at + 5; }, 20000));
    EXPECT_EQ(doc.Echo().DepthOffset, 0.0f);

    ASSERT_TRUE(fathomix.run(cmd::EndReplay));
    ASSERT_FALSE(g_bReplaying);
    heave.send(":000000 -0030U 0000 0000\r\n");
    EXPECT_TRUE(testsupport::waitFor([&] { return doc.Echo().DepthOffset != 0.0f; }));
    sounder.write("$ESDEPT,10.00\r\n");
    EXPECT_TRUE(testsupport::waitFor([&] { return fathomix.view().DepthText() == QStringLiteral("10.30m"); }))
        << fathomix.view().DepthText().toStdString();
    fathomix.frame().CloseWithoutAsking();
}

} // namespace
