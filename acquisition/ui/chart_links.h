#pragma once
// What the chart view needs of the open project for its graphics files and drawing tools: the
// Graph folder, the record files, the project's coordinate conversion, the status bar, and the
// stake-out target and line lock that go with deleted entities.
//
// Threads: user-interface thread, except the conversions, which the view's loading thread also
// calls; they read the frame's conversion parameters, which change only while no load runs.
class CMainFrame;

namespace chart::ui {
class CGraphView;
}

namespace acquisition {
class CSurveyAcquisition;
}

namespace acquisition::ui {

void LinkChartFilesAndDrawing(CMainFrame& frame, CSurveyAcquisition& survey, chart::ui::CGraphView& view);

} // namespace acquisition::ui
