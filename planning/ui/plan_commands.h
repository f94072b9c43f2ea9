#pragma once
// The chart's layout commands that this folder answers: "扇形布线" (32820) and, where the menu holds
// it, "直线平行布线" (32830). The parallel dialog is modeless and kept for the program's run, so its
// numbers stay between uses.
class CMainFrame;

namespace planning::ui {

void AttachLayoutCommands(CMainFrame& frame);

} // namespace planning::ui
