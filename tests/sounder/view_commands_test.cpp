// Enable and tick rules of the view's commands, and the replay speed buttons.
#include <gtest/gtest.h>

#include "sounder/depth_para.h"
#include "sounder/view_commands.h"

using namespace sounder;

namespace {

// Checks the rules that decide whether a view command is enabled and ticked, and the period a
// replay speed button leads to. RuleOf takes a command id and a ViewCommandState, so the tests
// fill in states by hand and need no window or device. NextReplayPeriod is given the current
// period and the button's period, and its result is fed into the next call.
TEST(ViewCommands, RangeButtonsFollowTheGrade)
{
    struct Case {
        int grade;
        // Grade 1 is the shallow end and 7 the deep end, so each loses one direction; 4 has both,
        // and 0 has neither.
        bool deeper, shallower;
    } cases[] = {{0, false, false}, {1, true, false}, {4, true, true}, {7, false, true}};
    for (const Case& c : cases) {
        ViewCommandState s;
        s.grade = c.grade;
        EXPECT_EQ(RuleOf(cmd::Deeper, s).enabled, c.deeper) << c.grade;
        EXPECT_EQ(RuleOf(cmd::Shallower, s).enabled, c.shallower) << c.grade;
    }
}

TEST(ViewCommands, RulesByState)
{
    DepthParaState range;
    ViewCommandState idle;
    // The state holds a pointer, and the copies made below share it. Changes to range later in the
    // test therefore show through idle without setting it again, and range must outlive them all.
    idle.range = &range;
    // The states start as copies of idle or of one another, so a case differs from its base just
    // in the fields set here.
    ViewCommandState recording = idle;
    recording.recording = true;
    recording.sounderStarted = true;
    ViewCommandState replaying = idle;
    replaying.replaying = true;
    replaying.fileOpen = true;
    replaying.replayPeriod = kReplay2x;
    replaying.autoEcho = true;
    ViewCommandState fileOpen = idle;
    fileOpen.fileOpen = true;
    ViewCommandState automatic = idle;
    automatic.sounderStarted = true;
    automatic.automaticMode = true;
    ViewCommandState stoppedAutomatic = automatic;
    // Automatic mode stays set while the sounder is stopped, to show that the mode alone ticks
    // neither Auto nor Manual.
    stoppedAutomatic.sounderStarted = false;

    struct Case {
        const char* name;
        unsigned id;
        // A reference to one of the states above, not a copy.
        const ViewCommandState& state;
        // The two are independent: clear-before-replay is locked while recording yet keeps its
        // tick, and 4X can be pressed without being ticked.
        bool enabled, checked;
    } cases[] = {
        {"mark only while recording", cmd::Mark, idle, false, false},
        {"mark while recording", cmd::Mark, recording, true, false},
        {"record needs the sounder", cmd::Record, idle, false, false},
        {"record ticked while recording", cmd::Record, recording, true, true},
        {"replay with a file open", cmd::Replay, fileOpen, true, false},
        {"no second replay", cmd::Replay, replaying, false, false},
        {"2X ticked at 40 ms", cmd::Speed2, replaying, true, true},
        {"4X not ticked at 40 ms", cmd::Speed4, replaying, true, false},
        {"jump only while replaying", cmd::Jump, idle, false, false},
        {"window assistant off in replay", cmd::WindowAssistant, replaying, false, false},
        {"clear-before-replay locked while recording", cmd::ClearBeforeReplay, recording, false, true},
        {"hide marks locked while recording", cmd::HideMarks, recording, false, false},
        {"print needs a printer", cmd::Print, idle, false, false},
        {"metric ticked", cmd::Metric, idle, true, true},
        {"auto ticked while running automatic", cmd::Auto, automatic, true, true},
        {"manual not ticked while running automatic", cmd::Manual, automatic, true, false},
        {"manual ticked while running manual", cmd::Manual, recording, true, true},
        {"a stopped sounder ticks neither mode", cmd::Auto, stoppedAutomatic, true, false},
        {"a stopped sounder ticks neither mode", cmd::Manual, stoppedAutomatic, true, false},
    };
    for (const Case& c : cases) {
        const CommandRule rule = RuleOf(c.id, c.state);
        EXPECT_EQ(rule.enabled, c.enabled) << c.name;
        EXPECT_EQ(rule.checked, c.checked) << c.name;
    }

    // Step 6 is the sparse end, so there is just the way back to denser.
    range.StepIndex = 6;
    EXPECT_FALSE(RuleOf(cmd::Sparser, idle).enabled);
    EXPECT_TRUE(RuleOf(cmd::Denser, idle).enabled);
    range.TopDepth = -5;
    EXPECT_FALSE(RuleOf(cmd::ViewDown, idle).enabled);
}

TEST(ViewCommands, SpeedButtonsToggleBackToNormal)
{
    int period = kReplayNormal;
    // A button pressed at its own period returns to normal, and at another period it takes over
    // directly. The calls here go 80, 40, 80, then 40 and 20.
    period = NextReplayPeriod(period, kReplay2x);
    EXPECT_EQ(period, 40);
    period = NextReplayPeriod(period, kReplay2x);
    EXPECT_EQ(period, 80) << "2X twice";
    period = NextReplayPeriod(NextReplayPeriod(period, kReplay2x), kReplay4x);
    EXPECT_EQ(period, 20) << "2X then 4X";
}

} // namespace
