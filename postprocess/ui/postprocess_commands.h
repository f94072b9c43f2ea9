#pragma once
// Attaches the post-processing commands of this folder to the main frame: 32819 "采集水深取样(&S)"
// opens the sampling editor, 32818 the tide stations, 32842 the corrected output, 32844 the
// processing wizard, 32950 "断面设计" the dredging cross-section design. The frame owns the
// module, which keeps the program's current design file. User-interface thread.
class CMainFrame;

namespace postprocess::ui {

void AttachPostprocessCommands(CMainFrame& frame);

} // namespace postprocess::ui
