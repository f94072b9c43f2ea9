#pragma once
// The chart view's layout commands ("航道布线", "区域布线", "平行布线", "垂直布线"): each opens its
// dialog on the view's record of that layout. User-interface thread only.
#include <functional>
#include <vector>

#include "chart/survey_entities.h"

class CMainFrame;
class QWidget;

namespace chart::ui {
class CGraphView;
}

namespace planning::ui {

struct WiringHost {
    std::function<chart::ColorRef()> planColour;                       // the setting as it is now
    std::function<std::vector<chart::XY>(QWidget* parent)> pickLibrary; // the plane-point library
};

// Makes the view open the four layout dialogs, modal, on its records.
void AttachWiringDialogs(chart::ui::CGraphView& view, WiringHost host);

// The same for the frame's chart view, with the frame's plan-line colour and point library, and
// the view's clicks following the frame's reference-point snapping.
void AttachChartLayouts(CMainFrame& frame);

} // namespace planning::ui
