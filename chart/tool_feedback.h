#pragma once
// What the chart's tools show while they work, kept as state and drawn again by every paint of the
// window (the user-interface thread) over the newest frame: the line and polyline tools' clicked
// points with the rubber line to the cursor, the layout input's clicked points with its rubber
// line, the zoom or area rectangle being dragged and the measuring line. Nothing here is drawn
// into the frames.
//
// Threads: a plain value of the view, changed and drawn on the user-interface thread only.
#include <QPainter>
#include <QPoint>
#include <vector>

#include "chart/survey_entities.h"
#include "chart/view_transform.h"

namespace chart {

inline constexpr QPoint kNoPixel(-1, -1);

// Points clicked one by one, joined by a dotted line, and the rubber segment from the last of them
// to the cursor. World points, so that they stay in place while the chart moves under them.
struct DottedTrail {
    std::vector<XY> points;
    // The cursor the rubber segment runs to; kNoPixel when none is shown.
    QPoint cursor = kNoPixel;
};

struct ToolFeedback {
    // The line and polyline tools' clicks under way.
    DottedTrail drawing;
    // The points clicked for a layout dialog.
    DottedTrail layoutInput;
    // The rectangle being dragged (press and last corner, pixels).
    bool dragging = false;
    QPoint press = kNoPixel, corner = kNoPixel;
    // The measurement, world points; shown while measureShown.
    bool measureShown = false;
    XY measureFrom, measureTo;

    // Forgets every tool's feedback (a new tool, or the tool ended).
    void Clear() { *this = ToolFeedback{}; }
};

// Draws the feedback over a window picture of the given transform. The clicked points with their
// rubber lines are dotted black, the rectangle dotted red, the measuring line solid light blue (2 px).
void DrawToolFeedback(QPainter& painter, const ToolFeedback& feedback, const ViewTransform& transform);

} // namespace chart
