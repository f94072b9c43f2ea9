// Every command of Fathomix's menus and tool bars, in the window main() builds: each one its update
// rule enables does something a crew can see (a dialog, a message, a changed state, a line to the
// sounder, a file), live with a sounder, during a replay and while recording.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLabel>

#include <atomic>
#include <map>
#include <mutex>
#include <set>

#include "composed_fathomix.h"
#include "platform/registry.h"
#include "sounder/depth_para.h"
#include "sounder/pty_sounder.h"
#include "sounder/string_table.h"
#include "sounder/unit_ctrl.h"

namespace {

using apptest::ComposedFathomix;
using apptest::ModalWindows;
using namespace sounder;

constexpr int kSounderCom = 71;

// Choices of a group (a view, an increment, a face, a language, a unit, a colour mode, a record
// speed): choosing the one in force again changes nothing, and its tick shows it.
const std::set<int> kChoices = {cmd::EchogramView,    cmd::RulerEvery1Min,  cmd::RulerEvery2Min,  cmd::RulerEvery5Min,
                                cmd::RulerEvery10Min,  cmd::FirstFace,       cmd::FirstFace + 1,   cmd::FirstFace + 2,
                                cmd::LastFace,         cmd::LanguageAuto,    cmd::LanguageEnglish, cmd::LanguageChinese,
                                cmd::Metric,           cmd::British,         cmd::GrayMode,        cmd::ColorMode,
                                cmd::RecordSpeed1,     cmd::RecordSpeed2};

// Commands that change the state a sweep runs in (the recording, the replay, the sounder, the
// program): each swept once everything the state before it allows has been.
const std::vector<int> kEnders = {cmd::Record, cmd::Replay, cmd::EndReplay, cmd::Auto, cmd::Manual, cmd::Exit};
int enderRank(int id)
{
    const auto at = std::find(kEnders.begin(), kEnders.end(), id);
    return at == kEnders.end() ? -1 : int(at - kEnders.begin());
}

// Commands with nothing to show in a state the sweep reaches, and why.
const std::map<int, const char*> kNothingToShow = {
    {cmd::DefaultView, "the default view when the display range already is the default and the window assistant is off"},
};

// A sounder on a pseudo-terminal that accepts the open and manual commands and counts every line
// the program sends it.
class CountingSounder {
public:
    CountingSounder() : m_sounder(kSounderCom)
    {
        m_sounder.script([this](const std::string& line) {
            ++m_lines;
            return line == "$ESHAND\r\n" ? std::string("$ESOK\r\n") : std::string();
        });
    }
    ~CountingSounder() { m_sounder.stopScript(); }
    int lines() const { return m_lines; }

private:
    testsupport::PtySounder m_sounder;
    std::atomic<int> m_lines{0};
};

// What a crew can see of the program, apart from the echogram's moving picture.
QStringList observe(const ComposedFathomix& f, const CountingSounder* sounder, const std::filesystem::path& watched)
{
    QStringList seen;
    const CMainFrame& frame = f.frame();
    seen << frame.windowTitle() << QString::number(frame.ActiveViewId());
    for (QToolBar* bar : {f.frame().FileBar(), f.frame().ControlBar(), f.frame().ReplayBar()})
        seen << QString::number(bar->isVisible());
    f.openAllMenus();
    for (QAction* a : f.menuActions())
        seen << QStringLiteral("%1:%2%3").arg(a->text()).arg(a->isEnabled()).arg(a->isChecked());
    const ViewCommandState s = f.view().CommandState();
    for (const bool flag : {s.recording, s.replaying, s.paused, s.cycle, s.restoreSettings, s.fileOpen, s.sounderStarted,
                            s.automaticMode, s.autoEcho, s.grayMode, s.clearBeforeReplay, s.hideMarks,
                            s.displayParameter, s.digitisedLine, s.seriesPrinting})
        seen << QString::number(flag);
    seen << QString::number(s.replayPeriod) << QString::number(s.grade) << QString::number(s.recordSpeed)
         << QString::number(s.unitClass);
    const DepthParaState& range = DepthPara();
    seen << QString::number(range.ViewHeight) << QString::number(range.TopDepth) << QString::number(range.StepIndex)
         << QString::number(range.AutoRulerTime);
    CFathomixDoc& doc = f.doc();
    seen << QString::number(doc.m_useCabinet) << QString::number(doc.m_faceType)
         << QString::fromStdString(doc.PathName().string()) << QString::number(doc.Store().GetCount());
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            seen << QString::fromLatin1(w->metaObject()->className()); // titles of querying dialogs tick by themselves
    if (sounder)
        seen << QStringLiteral("sounder lines %1").arg(sounder->lines());
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(watched, ec))
        seen << QString::fromStdString(entry.path().filename().string());
    return seen;
}

struct Sweep {
    std::vector<int> swept;  // the ids of the commands triggered
    QStringList silent;      // commands that showed nothing
};

int idOf(QAction* a) { return a->data().toInt(); }

bool enabledNow(const ComposedFathomix& f, QAction* a)
{
    f.openMenusOf(a);
    f.frame().UpdateBarStates();
    return a->isEnabled();
}

// Triggers every enabled action once: all that the state allows, then the first ender, then all
// that the new state allows, and so on.
Sweep sweep(const ComposedFathomix& f, ModalWindows& modals, const CountingSounder* sounder,
            const std::filesystem::path& watched)
{
    Sweep result;
    std::set<QAction*> done;
    auto trigger = [&](QAction* a) {
        done.insert(a);
        const bool choiceInForce = kChoices.count(idOf(a)) && a->isChecked();
        const QStringList before = observe(f, sounder, watched);
        const std::size_t modalsBefore = modals.seen.size();
        a->trigger();
        const bool shown = testsupport::waitFor(
            [&] { return modals.seen.size() > modalsBefore || observe(f, sounder, watched) != before; },
            choiceInForce ? 300 : 3000);
        testsupport::waitFor([] { return QApplication::activeModalWidget() == nullptr; });
        result.swept.push_back(idOf(a));
        const bool stillTicked = enabledNow(f, a) && a->isChecked();
        if (!shown && !(choiceInForce && stillTicked) && !kNothingToShow.count(idOf(a)))
            result.silent << ComposedFathomix::pathOf(a);
    };
    for (;;) {
        std::vector<QAction*> actions = f.menuActions();
        for (QAction* a : f.barActions())
            actions.push_back(a);
        std::vector<QAction*> enders;
        bool any = false;
        for (QAction* a : actions) {
            if (done.count(a))
                continue;
            if (enderRank(idOf(a)) >= 0) {
                enders.push_back(a);
            } else if (enabledNow(f, a)) {
                trigger(a);
                any = true;
            }
        }
        if (any)
            continue;
        std::stable_sort(enders.begin(), enders.end(),
                         [](QAction* a, QAction* b) { return enderRank(idOf(a)) < enderRank(idOf(b)); });
        const auto next = std::find_if(enders.begin(), enders.end(), [&](QAction* a) { return enabledNow(f, a); });
        if (next == enders.end())
            return result;
        trigger(*next);
    }
}

// An outside program the help starts: a viewer that notes its argument in the watched folder.
class FakeViewer {
public:
    explicit FakeViewer(const std::filesystem::path& root) : m_bin(root / "bin"), m_saved(qgetenv("PATH"))
    {
        std::filesystem::create_directories(m_bin);
        const std::filesystem::path viewer = m_bin / "xchm";
        platform::TextFileWriter script;
        script.text("#!/bin/sh\necho \"$@\" > '" + (root / "watched").string() + "'/viewer-$$\n");
        script.commit(viewer);
        std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
        qputenv("PATH", QByteArray::fromStdString(m_bin.string()));
    }
    ~FakeViewer() { qputenv("PATH", m_saved); }

private:
    std::filesystem::path m_bin;
    QByteArray m_saved;
};

enum class Scenario { Live, Replay, Recording };

class FathomixCommands : public ::testing::TestWithParam<Scenario> {};

TEST_P(FathomixCommands, EveryEnabledCommandShowsItsEffect)
{
    const Scenario scenario = GetParam();
    // The sounder is on its line in every scenario, as on the boat; the replay runs with it stopped.
    auto sounder = std::make_unique<CountingSounder>();
    ComposedFathomix::Start start;
    start.sounderCom = kSounderCom;
    testsupport::PrivateFolders files;
    const std::filesystem::path watched = files.root() / "watched";
    std::filesystem::create_directories(watched);
    if (scenario == Scenario::Replay)
        start.arguments << QString::fromStdString(
            ComposedFathomix::writePulseFile(files.root() / "day.pl1", 400).string());
    ComposedFathomix fathomix(start);
    ASSERT_TRUE(fathomix.ok());
    FakeViewer viewer(files.root());
    ModalWindows modals;

    if (scenario != Scenario::Replay) {
        ASSERT_TRUE(fathomix.startSounder(modals, cmd::Manual));
    }
    if (scenario == Scenario::Replay) {
        ASSERT_TRUE(testsupport::waitFor([] { return g_bReplaying; }));
        // The replayed bottom reaches the depth read-out.
        EXPECT_TRUE(testsupport::waitFor([&] { return fathomix.view().DepthText().startsWith(QStringLiteral("12.34")); }))
            << fathomix.view().DepthText().toStdString();
    }
    if (scenario == Scenario::Recording) {
        const std::filesystem::path file = watched / "live.pl1";
        modals.answerFile(QString::fromStdString(file.string()));
        fathomix.view().Button(cmd::Record)->click();
        ASSERT_EQ(fathomix.doc().GetRunState(), kRecording);
    }
    const std::size_t preparedModals = modals.seen.size();

    const Sweep result = sweep(fathomix, modals, sounder.get(), watched);
    EXPECT_TRUE(result.silent.isEmpty()) << result.silent.join(QStringLiteral("\n")).toStdString();

    // What each scenario exists for was reached.
    const std::map<Scenario, std::vector<int>> mustSweep = {
        {Scenario::Live,
         {cmd::Auto, cmd::Manual, cmd::Record, cmd::New, cmd::Open, cmd::SystemSettings, cmd::DeviceSettings,
          cmd::SurveySettings, cmd::DeviceVersion, cmd::DiskInformation, cmd::FirmwareUpdate, cmd::HelpContents}},
        {Scenario::Replay,
         {cmd::Pause, cmd::Speed2, cmd::Speed4, cmd::Cycle, cmd::Restore, cmd::Jump, cmd::EndReplay,
          cmd::ClearBeforeReplay, cmd::HideMarks, cmd::DisplayParameter}},
        {Scenario::Recording, {cmd::Mark, cmd::Record, cmd::ExportMarks}},
    };
    for (const int id : mustSweep.at(scenario))
        EXPECT_NE(std::find(result.swept.begin(), result.swept.end(), id), result.swept.end()) << id;
    // The dialogs behind the commands are the program's own.
    QStringList titles;
    for (const ModalWindows::Seen& seen : modals.seen)
        titles << seen.title;
    if (scenario == Scenario::Replay) {
        EXPECT_TRUE(titles.contains(QString::fromStdString(LoadString(ids::JumpTitle))));
    }
    if (scenario == Scenario::Live) {
        // A sounder that does not take the automatic mode: the polls end and the crew is told.
        EXPECT_TRUE(modals.sawBoxWith(QString::fromStdString(LoadString(ids::AutoModeFailed)).left(10)));
    }
    // The help reached its viewer with the manual.
    if (scenario == Scenario::Live) {
        bool viewerStarted = false;
        for (const auto& entry : std::filesystem::directory_iterator(watched))
            viewerStarted |= entry.path().filename().string().rfind("viewer-", 0) == 0;
        EXPECT_TRUE(viewerStarted);
    }
    EXPECT_GT(modals.seen.size(), preparedModals);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, FathomixCommands,
                         ::testing::Values(Scenario::Live, Scenario::Replay, Scenario::Recording),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                             switch (info.param) {
                             case Scenario::Live: return std::string("Live");
                             case Scenario::Replay: return std::string("Replay");
                             default: return std::string("Recording");
                             }
                         });

} // namespace
