/*
 * Maps a command id and a snapshot of the program's state to whether the command is enabled, can
 * be ticked and is ticked. RuleOf decides most ids itself and hands the ones that depend on the
 * depth range to rangeRule. Nothing is stored or changed here, so callers must ask again after the
 * state changes.
 */
#include "sounder/view_commands.h"

#include "sounder/depth_para.h"

namespace sounder {
namespace {

CommandRule enabledIf(bool enabled) { return {enabled, false, false}; }
CommandRule tick(bool enabled, bool checked) { return {enabled, true, checked}; }

// Dereferences s.range without a check; RuleOf calls it only when the pointer is set.
CommandRule rangeRule(unsigned id, const ViewCommandState& s)
{
    const DepthParaState& r = *s.range;
    switch (id) {
    case cmd::Sparser: return enabledIf(r.CanSparser());
    case cmd::Denser: return enabledIf(r.CanDenser());
    case cmd::ViewDown: return enabledIf(r.CanShiftDown());
    case cmd::ViewUp: return enabledIf(r.CanShiftUp());
    case cmd::HideMarks: return tick(!s.recording, r.HideMarksInReplay);
    // Restore is the one id that reaches this default, so another id routed here from RuleOf needs
    // its own case.
    default: return tick(true, r.RestoreSettings);
    }
}

} // namespace

// Grades run from 1 to 7: at 1 only Deeper is enabled, at 7 only Shallower, and from 2 to 6 both
// are.
bool DeeperEnabled(int grade) { return grade >= 1 && grade < 7; }
bool ShallowerEnabled(int grade) { return grade > 1 && grade <= 7; }

CommandRule RuleOf(unsigned id, const ViewCommandState& s)
{
    const bool printing = s.printerReady && !s.seriesPrinting && !s.recording;
    switch (id) {
    // The running sounder's mode shows on its two commands.
    case cmd::Auto: return tick(true, s.sounderStarted && s.automaticMode);
    // Before the sounder starts, neither Auto nor Manual is ticked, though both stay enabled.
    case cmd::Manual: return tick(true, s.sounderStarted && !s.automaticMode);
    case cmd::Mark: return enabledIf(s.recording);
    // A recording can always be ended, also after the sounder stopped.
    case cmd::Record: return tick(s.sounderStarted || s.recording, s.recording);
    case cmd::Replay: return enabledIf(s.fileOpen && !s.replaying);
    case cmd::Pause: return tick(s.replaying, s.replaying && s.paused);
    // The tick follows the period itself: 40 ms ticks Speed2, 20 ms ticks Speed4, and the normal
    // 80 ms ticks neither.
    case cmd::Speed2: return tick(s.replaying, s.replaying && s.replayPeriod == kReplay2x);
    case cmd::Speed4: return tick(s.replaying, s.replaying && s.replayPeriod == kReplay4x);
    case cmd::EndReplay:
    case cmd::Jump: return enabledIf(s.replaying);
    case cmd::Cycle: return tick(s.replaying, s.cycle);
    case cmd::Deeper: return enabledIf(DeeperEnabled(s.grade));
    case cmd::Shallower: return enabledIf(ShallowerEnabled(s.grade));
    case cmd::Sparser:
    case cmd::Denser:
    case cmd::ViewDown:
    case cmd::ViewUp:
    case cmd::HideMarks:
    // Without a range state these fall back to the default rule, enabled and without a tick.
    case cmd::Restore: return s.range ? rangeRule(id, s) : CommandRule{};
    // Replay hides the tick as well as disabling the command; autoEcho itself is untouched, so the
    // tick returns when replay ends.
    case cmd::WindowAssistant: return tick(!s.replaying, s.autoEcho && !s.replaying);
    case cmd::Metric: return tick(true, s.unitClass == 0);
    case cmd::British: return tick(true, s.unitClass != 0);
    case cmd::ClearBeforeReplay: return tick(!s.recording, s.clearBeforeReplay);
    case cmd::DisplayParameter: return tick(!s.recording, s.displayParameter);
    case cmd::DigitizedLine: return tick(true, s.digitisedLine);
    case cmd::GrayMode: return tick(true, s.grayMode);
    case cmd::ColorMode: return tick(true, !s.grayMode);
    case cmd::RecordSpeed1: return tick(true, s.recordSpeed == 1);
    case cmd::RecordSpeed2: return tick(true, s.recordSpeed == 2);
    // Unlike Print, this stays enabled while a series prints, so the running series can still be
    // switched off from its own command.
    case cmd::SeriesPrint: return tick(s.printerReady && !s.pagePrinting, s.seriesPrinting);
    case cmd::PageSetup: return enabledIf(s.printerReady && !s.seriesBusy);
    case cmd::Print:
    case cmd::VirtualPrint: return enabledIf(printing);
    // An empty rule means enabled, since that is the default of CommandRule; a new command that
    // must be greyed at times needs a case above.
    default: return {};
    }
}

} // namespace sounder
