#pragma once
// What the chart view needs of the open project for its graphics files and drawing tools: the
// Graph folder, the record files, the project's coordinate conversion and point libraries, the
// status bar, the frame's display switches and colours, and the stake-out target: picked on the
// chart, added to the drawing, and gone with deleted entities, as the line lock is.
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
