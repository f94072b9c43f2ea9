// The sounder's settings, calibration and information dialogs against a scripted sounder on a
// pseudo-terminal: what they read back, what they send, and their read-back titles.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QAbstractSpinBox>
#include <QTest>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "pty_sounder.h"
#include "screenshot.h"
#include "sounder/depth_para.h"
#include "sounder/echo_device_ctrl.h"
#include "sounder/string_table.h"
#include "sounder/test_options.h"
#include "sounder/ui/device_info_dlg.h"
#include "sounder/ui/es_normal_set_dlg.h"
#include "sounder/ui/proper_sheet.h"
#include "sounder/ui/skin.h"
#include "sounder/ui/sound_speed_dlg.h"
#include "sounder/ui/survey_set_dlg.h"
#include "test_support.h"

using namespace sounder;
using testsupport::PtySounder;

namespace {

// This number and the port name "COM63" in SetUp must agree, or the port would not open onto the
// scripted sounder.
constexpr int kCom = 63;

// A sounder device on an open port with a scripted sounder behind it. The dialogs' read-back
// timers are off: the tests tick them.
class DialogLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        Options() = TestOptions{};
        SetChineseStrings(false);
        // The switch is static and affects every dialog, so it is set before a test builds one and
        // TearDown has to turn it back on.
        ReadBackTitle::SetTimersEnabled(false);
        port.AttachDevice(&echo);
        port.Settings().PortName = "COM63";
        ASSERT_TRUE(port.OpenConnection());
        port.SetTap(&arrivals);
        // In place of a fixed delay between polls, the device waits until the sounder has settled,
        // judged by the number of bytes that have arrived at the port.
        echo.SetPollPause([this] { sounder.settle([this] { return arrivals.Bytes(); }); });
    }
    void TearDown() override
    {
        // The script goes first: its handler locks the mutex and appends to the list of lines, and
        // both are destroyed before the sounder because they are declared after it. The tap is
        // then removed while the port still exists.
        sounder.stopScript();
        port.SetTap(nullptr);
        port.CloseConnection();
        ReadBackTitle::SetTimersEnabled(true);
    }
    // Answers the queries with `replies` (word -> reply line) and keeps every line the program sent.
    void answer(std::map<std::string, std::string> replies)
    {
        sounder.script([this, replies = std::move(replies)](const std::string& line) {
            // The handler and the test body touch the list from different threads, so both take
            // this lock.
            std::lock_guard lock(mutex);
            sent.push_back(line);
            // The first word found in the line wins, in the map's alphabetical order. Words such
            // as "$log,ESSURV" match the query but not the "$set" line of the same group, which
            // therefore gets the empty string.
            for (const auto& [word, reply] : replies)
                if (line.find(word) != std::string::npos)
                    return reply;
            return std::string();
        });
    }
    // Parses what arrived until the flags hold `mask` (the view does this on each notification).
    bool waitReplies(std::uint32_t mask)
    {
        // No events are handled while waiting, so an open dialog cannot react in between. ApartMsg
        // must be called on each round, as it is what turns the received bytes into reply flags.
        return testsupport::waitWithoutEvents([&] {
            echo.ApartMsg();
            return (echo.ReplyFlags & mask) == mask;
        });
    }
    // The lines sent so far that start with `prefix`, waiting until `count` are there.
    std::vector<std::string> sentLines(const std::string& prefix, std::size_t count)
    {
        std::vector<std::string> out;
        // On a timeout the list is returned with fewer lines than asked for, so callers check its
        // size. A count of 0 returns at once with what is there, which suits checks that nothing
        // was sent.
        testsupport::waitWithoutEvents([&] {
            std::lock_guard lock(mutex);
            // The condition is evaluated again and again; without clearing, each round would add
            // the same lines once more.
            out.clear();
            for (const std::string& l : sent)
                if (l.rfind(prefix, 0) == 0)
                    out.push_back(l);
            return out.size() >= count;
        });
        return out;
    }

    PtySounder sounder{kCom};
    testsupport::ArrivalTap arrivals;
    CSerialCom port;
    CEchoDeviceCtrl echo;
    std::mutex mutex;
    std::vector<std::string> sent;
};

TEST_F(DialogLine, SurveyDialogSynchronisesThenAppliesClampedValues)
{
    answer({{"$log,ESSURV", "$ESSURV,0.60,1510.00,1.50,999,1\r\n"}});
    CSurveySetDlg dialog(echo, SettingsTarget{});
    EXPECT_TRUE(dialog.windowTitle().endsWith(QStringLiteral(" - Querying")));
    ASSERT_TRUE(waitReplies(reply::ESSURV));
    // The tick is what moves the parsed values into the fields and changes the title. With the
    // timers off, the test decides when that happens.
    dialog.ReadBack().Tick(echo.ReplyFlags);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Survey Setting - Syncro"));
    EXPECT_EQ(dialog.Edit(CSurveySetDlg::kVelocity)->text(), QStringLiteral("1510.00m"));
    EXPECT_FLOAT_EQ(DepthPara().Draft, 0.6f);
    testsupport::saveScreenshot(dialog, QStringLiteral("survey_set_dlg"));

    // A typed value outside the range it is sent in is refused, and nothing is sent; one within it
    // is sent as typed (9.99 as the sounder's single-precision bound).
    for (const auto& [field, text] : {std::pair{CSurveySetDlg::kDraft, "-0.2"}, std::pair{CSurveySetDlg::kVelocity, "1200"},
                                      std::pair{CSurveySetDlg::kShallow, "12"}}) {
        // The old text is put back after each round, so each refusal is caused by its own field
        // and not by one left over from the round before.
        const QString was = dialog.Edit(field)->text();
        dialog.Edit(field)->setText(QString::fromLatin1(text));
        QString shown;
        // OnApply blocks in the message box's own event loop, so the closing must be queued
        // beforehand. If no box opens, the text stays empty and the check below fails.
        QTimer::singleShot(0, [&shown] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shown = box->property("messageText").toString();
                box->reject();
            }
        });
        dialog.OnApply();
        EXPECT_FALSE(shown.isEmpty()) << text;
        // After a refusal the focus must be on the field at fault, so the crew can correct it
        // directly.
        EXPECT_EQ(dialog.focusWidget(), dialog.Edit(field)) << text;
        dialog.Edit(field)->setText(was);
    }
    EXPECT_TRUE(sentLines("$set,ESSURV", 0).empty());
    // These are values at the edges: a draft of 0, and 9.99, which has to survive the rounding of
    // single precision. Without units they are still accepted and are then rewritten, "1300" as
    // "1300.00m".
    dialog.Edit(CSurveySetDlg::kDraft)->setText(QStringLiteral("0"));
    dialog.Edit(CSurveySetDlg::kVelocity)->setText(QStringLiteral("1300"));
    dialog.Edit(CSurveySetDlg::kShallow)->setText(QStringLiteral("9.99"));
    dialog.OnApply();
    // The alarm index stays as the dialog started; the reply does not reload it.
    const auto sets = sentLines("$set,ESSURV", 1);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0], "$set,ESSURV,0.00,1300.00,9.99,15,0\r\n");
    // The pause after sending has to be over before the rewritten text and the second query can be
    // expected.
    ASSERT_TRUE(testsupport::waitFor([&] { return !dialog.Settling(); }));
    EXPECT_EQ(dialog.Edit(CSurveySetDlg::kVelocity)->text(), QStringLiteral("1300.00m"));
    EXPECT_EQ(sentLines("$log,ESSURV", 2).size(), 2u); // Apply starts a new read-back
    EXPECT_TRUE(dialog.windowTitle().endsWith(QStringLiteral(" - Querying")));
}

// The hidden step buttons and spins change the focused field (or, for a spin, its own) within the
// bounds a step has, and rewrite every text; the two switches lock their fields.
TEST_F(DialogLine, SurveyDialogStepsSpinsAndSwitches)
{
    echo.Seagauge = 0.6f;
    echo.SoundSpeed = 1480.0f;
    echo.MinAdepth = 1.5f;
    echo.MaxAdepth = 999;
    CSurveySetDlg dialog(echo, SettingsTarget{});
    // The buttons are hidden but still work when clicked from code. A missing one is reported by
    // name and skipped.
    auto step = [&](const char* name) {
        auto* b = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        EXPECT_TRUE(b && b->isHidden()) << name;
        if (b)
            b->click();
    };
    auto spin = [&](const char* name, int clicks) {
        auto* s = dialog.findChild<QAbstractSpinBox*>(QString::fromLatin1(name));
        ASSERT_NE(s, nullptr) << name;
        s->stepBy(clicks);
    };
    auto text = [&](int field) { return dialog.Edit(field)->text(); };

    // No field focused: nothing changes, but the texts are read and written again.
    dialog.Edit(CSurveySetDlg::kDraft)->setText(QStringLiteral("0.7"));
    step("step+0.1");
    EXPECT_EQ(text(CSurveySetDlg::kDraft), QStringLiteral("0.70m"));
    dialog.show();
    dialog.activateWindow();
    // A field can hold the keyboard focus only in an active window, and the steps below depend on
    // that focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    struct Case {
        int field;
        const char* start;
        const char* button;
        const char* shown;
    };
    const Case steps[] = {
        {CSurveySetDlg::kDraft, "0.60", "step+0.1", "0.70m"},     {CSurveySetDlg::kDraft, "9.95", "step+0.1", "10.00m"},
        {CSurveySetDlg::kDraft, "0.05", "step-0.1", "0.00m"},     {CSurveySetDlg::kDraft, "1", "step-0.01", "0.99m"},
        {CSurveySetDlg::kVelocity, "1480", "step+10", "1490.00m"}, {CSurveySetDlg::kVelocity, "5", "step-10", "1.00m"},
        {CSurveySetDlg::kVelocity, "1500", "step+1", "1501.00m"}, {CSurveySetDlg::kShallow, "9.95", "step+0.1", "9.99m"},
        {CSurveySetDlg::kShallow, "2", "step+0.01", "2.01m"},     {CSurveySetDlg::kMaxDepth, "995", "step+10", "999m"},
        {CSurveySetDlg::kMaxDepth, "15", "step-10", "10m"},       {CSurveySetDlg::kMaxDepth, "500", "step-1", "499m"},
    };
    // Steps stop at the bounds: 9.95 + 0.1 gives 10.00 for the draft but 9.99 for the shallow
    // field, and 15 - 10 gives 10 for the maximum depth. These bounds can be wider than those for
    // sending: 5 - 10 leaves a velocity of 1.00, although Apply refuses even 1200.
    for (const Case& c : steps) {
        dialog.Edit(c.field)->setText(QString::fromLatin1(c.start));
        if (c.field == CSurveySetDlg::kMaxDepth)
            dialog.FocusField(c.field); // hidden: it cannot take the focus itself
        else
            dialog.Edit(c.field)->setFocus();
        step(c.button);
        EXPECT_EQ(text(c.field), QString::fromLatin1(c.shown)) << c.start << " " << c.button;
    }
    // A spin changes its own field, whatever has the focus: 0.5 a click, 5 for the maximum depth.
    dialog.Edit(CSurveySetDlg::kVelocity)->setFocus();
    const struct {
        const char* name;
        int clicks;
        int field;
        const char* shown;
    } spins[] = {{"draftSpin", +1, CSurveySetDlg::kDraft, "0.50m"},       {"draftSpin", -3, CSurveySetDlg::kDraft, "0.00m"},
                 {"shallowSpin", +2, CSurveySetDlg::kShallow, "3.01m"},    {"velocitySpin", -1, CSurveySetDlg::kVelocity, "1500.50m"},
                 {"maxDepthSpin", -1, CSurveySetDlg::kMaxDepth, "494m"},   {"maxDepthSpin", +200, CSurveySetDlg::kMaxDepth, "999m"}};
    // The rows build on one another. The draft goes from 0 to 0.50, then three clicks down stop at
    // 0. The maximum depth starts at the 499 left by the last step: 499 - 5 = 494, and 200 clicks
    // up stop at 999.
    dialog.Edit(CSurveySetDlg::kVelocity)->setText(QStringLiteral("1501"));
    dialog.Edit(CSurveySetDlg::kShallow)->setText(QStringLiteral("2.01"));
    dialog.Edit(CSurveySetDlg::kDraft)->setText(QStringLiteral("0"));
    for (const auto& c : spins) {
        spin(c.name, c.clicks);
        EXPECT_EQ(text(c.field), QString::fromLatin1(c.shown)) << c.name << " " << c.clicks;
    }

    auto* shallowSwitch = dialog.findChild<QCheckBox*>(QStringLiteral("shallowSwitch"));
    auto* maxDepthSwitch = dialog.findChild<QCheckBox*>(QStringLiteral("maxDepthSwitch"));
    ASSERT_TRUE(shallowSwitch && maxDepthSwitch);
    // A switch locks the field together with its spin, and a second click frees it again. Other
    // fields stay usable.
    shallowSwitch->click();
    EXPECT_FALSE(dialog.Edit(CSurveySetDlg::kShallow)->isEnabled());
    EXPECT_FALSE(dialog.findChild<QAbstractSpinBox*>(QStringLiteral("shallowSpin"))->isEnabled());
    EXPECT_TRUE(dialog.Edit(CSurveySetDlg::kDraft)->isEnabled());
    shallowSwitch->click();
    EXPECT_TRUE(dialog.Edit(CSurveySetDlg::kShallow)->isEnabled());
    maxDepthSwitch->click();
    // Of the step buttons checked here, the maximum depth switch locks those of 1, while the step
    // of +10 stays enabled.
    for (const char* name : {"step-1", "step+1"})
        EXPECT_FALSE(dialog.findChild<QPushButton*>(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("step+10"))->isEnabled());
    EXPECT_FALSE(dialog.Edit(CSurveySetDlg::kMaxDepth)->isEnabled());
    EXPECT_FALSE(dialog.findChild<QAbstractSpinBox*>(QStringLiteral("maxDepthSpin"))->isEnabled());
    maxDepthSwitch->click();
    EXPECT_TRUE(dialog.Edit(CSurveySetDlg::kMaxDepth)->isEnabled());
}

// After Apply the sounder has 200 ms before the values take effect and the read-back starts; the
// window keeps working meanwhile, and what the crew presses then comes after, in order.
TEST_F(DialogLine, SurveyDialogGivesTheSounderItsPauseWithoutStoppingTheWindow)
{
    // The sounder records lines but answers none, so the values seen below come from the dialog
    // alone.
    answer({});
    echo.Seagauge = 0.6f;
    // A known start value for the shared draft, so the checks can tell when Apply takes effect:
    // still 0.6 during the pause.
    DepthPara().SetDraft(0.6f);
    CSurveySetDlg dialog(echo, SettingsTarget{});
    dialog.show();
    dialog.Edit(CSurveySetDlg::kDraft)->setText(QStringLiteral("1.2"));
    dialog.OnApply();
    ASSERT_EQ(sentLines("$set,ESSURV", 1).size(), 1u);
    EXPECT_TRUE(dialog.Settling());
    EXPECT_FLOAT_EQ(DepthPara().Draft, 0.6f); // not yet
    // The single query is the one sent when the dialog opened; the new read-back must wait for the
    // end of the pause.
    EXPECT_EQ(sentLines("$log,ESSURV", 1).size(), 1u);
    // Default and OK pressed during the pause: Default shows its values once the pause is over, then
    // OK sends them and closes after a pause of its own.
    auto button = [&](const QString& text) {
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            if (b->text() == text)
                return b;
        ADD_FAILURE() << text.toStdString();
        return static_cast<QPushButton*>(nullptr);
    };
    // The click is only remembered, so the typed 1.2 stays in the field until the pause has ended.
    button(QStringLiteral("Default"))->click();
    EXPECT_EQ(dialog.Edit(CSurveySetDlg::kDraft)->text(), QStringLiteral("1.2"));
    int ticks = 0;
    QTimer counter;
    // Counts only the timer events that arrive while the dialog is settling. A pause that blocked
    // the event loop would leave the count at 0.
    QObject::connect(&counter, &QTimer::timeout, [&] { ticks += dialog.Settling() ? 1 : 0; });
    counter.start(10);
    // OK is queued behind Default, so the order of the presses decides what is sent: first 1.20
    // from Apply, then the default draft of 0.50 from OK.
    button(QStringLiteral("OK"))->click();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_TRUE(testsupport::waitFor([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_GT(ticks, 0); // the event loop ran during the pauses
    const auto sets = sentLines("$set,ESSURV", 2);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0], "$set,ESSURV,1.20,1480.00,0.00,15,0\r\n");
    EXPECT_EQ(sets[1], "$set,ESSURV,0.50,1480.00,0.00,15,0\r\n");
    EXPECT_FLOAT_EQ(DepthPara().Draft, 0.5f);
}

TEST_F(DialogLine, SilentSounderGivesAcsyncroOnTheTenthTick)
{
    echo.SoundSpeed = 1490.0f;
    CSurveySetDlg survey(echo, SettingsTarget{});
    CESVersionDlg version(echo);
    // This dialog is a single shared instance built on the fixture's device, so it is destroyed at
    // the end of the test, before that device goes.
    CDiskInfoDlg& disk = CDiskInfoDlg::GetInstance(echo);
    struct Dialog {
        QDialog* dialog;
        ReadBackTitle* readBack;
        QString base;
    } dialogs[] = {{&survey, &survey.ReadBack(), QStringLiteral("Survey Setting")},
                   {&version, &version.ReadBack(), QStringLiteral("About Echo Sounder")},
                   {&disk, &disk.ReadBack(), QStringLiteral("Device Information")}};
    for (const Dialog& d : dialogs) {
        // Flags of 0 mean that no reply has come. Each of the nine ticks adds a dot to the title,
        // and the tenth gives up.
        for (int tick = 1; tick <= 9; ++tick)
            d.readBack->Tick(0);
        EXPECT_EQ(d.dialog->windowTitle(), d.base + QStringLiteral(" - Querying.........")) << d.base.toStdString();
        d.readBack->Tick(0);
        EXPECT_EQ(d.dialog->windowTitle(), d.base + QStringLiteral(" - Acsyncro")) << d.base.toStdString();
    }
    // Without an answer the dialog goes on showing the value the program already had.
    EXPECT_EQ(survey.Edit(CSurveySetDlg::kVelocity)->text(), QStringLiteral("1490.00m"));
    testsupport::saveScreenshot(version, QStringLiteral("es_version_dlg"));
    CESSmartSetDlg smart;
    testsupport::saveScreenshot(smart, QStringLiteral("es_smart_set_dlg"));
    EXPECT_EQ(disk.Text(CDiskInfoDlg::kFirmware), QStringLiteral("1.0.0.0"));
    CDiskInfoDlg::DestroyInstance();
}

TEST_F(DialogLine, ParameterDialogReadsBackAndSendsBlankingPositions)
{
    // The sounder reports blanking 0 (an empty field, stored unclamped): the slider starts at 0.2 m,
    // not at 5 m.
    Options().FixPara = 0;
    answer({{"$log,ESTRAN", "$ESTRAN,0.30,,1\r\n"},
            {"$log,ESSENS", "$ESSENS,3,2,1,20\r\n"},
            {"$log,ESFILT", "$ESFILT,0.2,15\r\n"}});
    CESNormalSetDlg dialog(echo, SettingsTarget{});
    ASSERT_TRUE(waitReplies(reply::ESTRAN | reply::ESSENS | reply::ESFILT));
    dialog.ReadBack().Tick(echo.ReplyFlags);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Device Setting - Syncro"));
    // The slider position follows from the reply: a pulse of 0.30 is position 3. A blanking of 0
    // is below the lowest value on the scale and lands on position 0, shown as 0.2m.
    EXPECT_EQ(dialog.Positions().blanking, 0);
    EXPECT_EQ(dialog.Positions().pulse, 3);
    EXPECT_EQ(dialog.Positions().tvg, 2);
    EXPECT_EQ(dialog.Positions().startGain, 2);
    EXPECT_EQ(dialog.ValueText(CESNormalSetDlg::kBlanking), QStringLiteral("   0.2m"));
    testsupport::saveScreenshot(dialog, QStringLiteral("es_normal_set_dlg"));

    struct Case {
        int position;
        const char* sent;
    };
    // The scale is not even. Up to position 28 a step is 0.1: 0.2 + 28 * 0.1 = 3.0. From there to
    // 35 it is 1, giving 10.0, and then 2, so that 40 gives 20.0. The rows sit on both sides of
    // each change.
    const Case cases[] = {{28, "$set,ESTRAN,0.30,3.0,1\r\n"},  {29, "$set,ESTRAN,0.30,4.0,1\r\n"},
                          {35, "$set,ESTRAN,0.30,10.0,1\r\n"}, {36, "$set,ESTRAN,0.30,12.0,1\r\n"},
                          {40, "$set,ESTRAN,0.30,20.0,1\r\n"}};
    std::size_t count = 0;
    for (const Case& c : cases) {
        dialog.Slider(CESNormalSetDlg::kBlanking)->setValue(c.position);
        dialog.OnApply();
        // sentLines returns everything sent so far, so the number asked for grows with each round
        // and the last line is the new one.
        const auto sets = sentLines("$set,ESTRAN", ++count);
        ASSERT_EQ(sets.size(), count);
        EXPECT_EQ(sets.back(), c.sent) << c.position;
        // One Apply sends all three groups, also those that did not change.
        EXPECT_EQ(sentLines("$set,ESSENS", count).back(), "$set,ESSENS,3,2,1,20\r\n");
        EXPECT_EQ(sentLines("$set,ESFILT", count).back(), "$set,ESFILT,0.2,15\r\n");
    }
    // At the top of its range the plus step leaves the slider where it is.
    dialog.OnStep(CESNormalSetDlg::kBlanking, +1);
    EXPECT_EQ(dialog.Positions().blanking, 40);
}

TEST_F(DialogLine, ParameterDialogCannotSendInAutomaticMode)
{
    // The mode is set before the dialog is built; then neither OK nor Apply can be pressed.
    echo.AutoMode = 1;
    CESNormalSetDlg dialog(echo, SettingsTarget{});
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    EXPECT_FALSE(dialog.ApplyButton()->isEnabled());
}

TEST_F(DialogLine, BarCheckWizardAverageIsAppliedAsTheSurveyVelocity)
{
    echo.SoundSpeed = 1500.0f;
    echo.Seagauge = 0.5f;
    answer({});
    // The sounder reads 5.10 m over the 5 m bar and 9.80 m over the 10 m bar.
    std::vector<float> readings{5.10f, 9.80f};
    std::size_t marks = 0;
    // The host supplies what the dialogs need from the running program. The depth is looked up by
    // the number of marks, so a mark has to come first, and there are readings for two.
    BarCheckHost host;
    host.sounderRunning = [] { return true; };
    host.startAuto = [] {};
    host.mark = [&] { ++marks; };
    host.markedDepth = [&] { return readings[marks - 1]; };
    host.setCompare = [this](int depth, bool on) { echo.SetCompare(depth, on); };

    CSurveySetDlg survey(echo, SettingsTarget{});
    std::optional<float> average;
    // The survey dialog calls this with its velocity and draft and puts the returned velocity into
    // its field. Nothing is sent until OnApply further down.
    survey.SetCalibrator([&](double velocity, double draft) -> std::optional<double> {
        CCalculateSoundspeedDlg calibration(velocity, draft, host);
        // The runner takes the place of a modal loop: it presses the buttons of each dialog
        // directly and hands back its result. The order apply, mark, next matters, because a step
        // cannot be marked before it has been applied.
        calibration.SetRunner([&](QDialog& d) {
            if (auto* step = qobject_cast<CThanDepth*>(&d)) {
                step->Button("apply")->click();
                step->Button("mark")->click();
                EXPECT_EQ(step->Button("next")->isEnabled(), step->BarDepth() < 15);
                // The 5 m step leads on to the next one and the 10 m step finishes early. The
                // third step is therefore not run, and its box in the result is disabled.
                step->Button(step->BarDepth() == 5 ? "next" : "finish")->click();
            } else if (auto* result = qobject_cast<CCaluSpeedResult*>(&d)) {
                EXPECT_TRUE(result->Box(0)->isChecked());
                EXPECT_TRUE(result->Box(1)->isChecked());
                EXPECT_FALSE(result->Box(2)->isEnabled());
                result->CalculateButton()->click();
                average = result->Average();
                testsupport::saveScreenshot(*result, QStringLiteral("calu_speed_result"));
                result->OkButton()->click();
            }
            return d.result();
        });
        calibration.OnWizard();
        EXPECT_EQ(calibration.result(), QDialog::Accepted);
        return calibration.Result();
    });
    survey.OnCalibration();
    // Set only inside the result dialog's branch, so an empty value means that the wizard did not
    // get there.
    ASSERT_TRUE(average);
    // Step 1 from the 1467.39 m/s the bar gives, step 2 the 1532.26 m/s of the 10 m bar.
    EXPECT_NEAR(*average, (1467.39f + 1532.26f) / 2, 0.01);
    survey.OnApply();
    char expected[64];
    // The line is built from the average itself and not from a literal, so both sides round the
    // same number to two decimals.
    std::snprintf(expected, sizeof expected, "$set,ESSURV,0.50,%.2f,0.00,15,0\r\n", double(*average));
    const auto sets = sentLines("$set,ESSURV", 1);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0], expected);
    EXPECT_EQ(sentLines("$set,ESCOMP", 4).size(), 4u); // compare on and off for each step
}

TEST(CalibrationDialogs, ResultRefusesOkWithoutAUsableStep)
{
    SetChineseStrings(false);
    // A reading just below the draft gives 675000 m/s: offered unticked and disabled.
    CCaluSpeedResult result(MakeCalibrationSpeeds({675000.0f, 1480.0f, 0.0f}, 3, 1500.0f));
    EXPECT_FALSE(result.Box(0)->isEnabled());
    EXPECT_TRUE(result.Box(1)->isChecked());
    EXPECT_TRUE(result.OkButton()->isEnabled());
    // The second speed is the only usable one. Once it is unticked there is nothing to average, so
    // OK and Calculate are locked and the average is empty.
    result.Box(1)->setChecked(false);
    EXPECT_FALSE(result.OkButton()->isEnabled());
    EXPECT_FALSE(result.CalculateButton()->isEnabled());
    EXPECT_FALSE(result.Average());

    // A host without any callbacks is enough here, because the direct calculation does not run the
    // bar check.
    BarCheckHost idle;
    CCalculateSoundspeedDlg calibration(1500.0, 0.5, idle);
    calibration.OnCalculate();
    ASSERT_TRUE(calibration.Result());
    EXPECT_NEAR(*calibration.Result(), 1534.3562, 0.001);
    EXPECT_EQ(calibration.ResultText(),
              QStringLiteral("Recording previous sound velocity1500.00m/S,Fixed velocity calculation results1534.36m/S"));
    testsupport::saveScreenshot(calibration, QStringLiteral("calculate_soundspeed_dlg"));
}

TEST(CalibrationDialogs, StepWithAReadingAtTheDraftIsNotUsed)
{
    SetChineseStrings(false);
    BarCheckHost host;
    host.sounderRunning = [] { return true; };
    host.mark = [] {};
    // The reading equals the draft, so the divisor, reading minus draft, would be 0. The step must
    // give a velocity of 0 and stay out of the average.
    host.markedDepth = [] { return 0.5f; };
    host.setCompare = [](int, bool) {};
    CThanDepth step(1, 1500.0, 0.5, host);
    step.OnDepth(8);
    EXPECT_EQ(step.BarDepth(), 8);
    // Choosing a bar depth is not enough: Mark stays locked until Apply has been pressed for it.
    EXPECT_FALSE(step.Button("mark")->isEnabled());
    step.OnApply();
    EXPECT_TRUE(step.Button("mark")->isEnabled());
    step.OnMark();
    EXPECT_EQ(step.StepVelocity(), 0.0f);
    EXPECT_FALSE(step.Used());
    testsupport::saveScreenshot(step, QStringLiteral("than_depth"));
}

TEST(SmartSettings, ModifyAcceptsCancelAndEscRejectDefaultStaysOpen)
{
    SetChineseStrings(false);
    // Controls are found by object name, which here is a number. Both helpers return a function,
    // so each row can carry its own action.
    auto click = [](const char* control) {
        return [control](CESSmartSetDlg& d) { QTest::mouseClick(d.findChild<QPushButton*>(control), Qt::LeftButton); };
    };
    auto key = [](Qt::Key k) { return [k](CESSmartSetDlg& d) { QTest::keyClick(&d, k); }; };
    // The last row expects Rejected although the dialog is still open: that is the result a
    // QDialog has until it is closed in some way, so visibility is checked as well.
    const struct {
        const char* name;
        std::function<void(CESSmartSetDlg&)> act;
        bool stillOpen;
        int result;
    } cases[] = {
        {"Modify", click("1"), false, QDialog::Accepted},
        {"Enter takes the default button, Modify", key(Qt::Key_Return), false, QDialog::Accepted},
        {"Cancel", click("2"), false, QDialog::Rejected},
        {"Esc", key(Qt::Key_Escape), false, QDialog::Rejected},
        {"Default does nothing", click("1023"), true, QDialog::Rejected},
    };
    for (const auto& c : cases) {
        // A new dialog for each row, since the result of a closed one would carry over. It is
        // shown and not executed, so the action runs directly and its effect can be checked at
        // once.
        CESSmartSetDlg dialog;
        dialog.show();
        c.act(dialog);
        EXPECT_EQ(dialog.isVisible(), c.stillOpen) << c.name;
        EXPECT_EQ(dialog.result(), c.result) << c.name;
    }
}

} // namespace
