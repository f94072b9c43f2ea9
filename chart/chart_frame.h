#pragma once
// One whole picture of the chart view, composed off the user-interface thread: the background
// colour, the first layer (the renderer's ready image on an unrotated chart, the layer itself on a
// rotated one), the working range, the coordinate grid with its north and east labels, the scale
// bar, the depths at the vessel, the vessel, the stake-out guide line with the approach alarm's
// rings, and the locked-line highlight, in this order.
//
// Threads: ComposeChartFrame reads only its inputs (a copy the view made on the user-interface
// thread), the layer through its snapshots and the renderer's published image; it writes only the
// image it is given. Any thread.
#include <QImage>
#include <QSize>
#include <string>
#include <vector>

#include "chart/chart_geometry.h"
#include "chart/render_settings.h"
#include "chart/survey_entities.h"
#include "chart/view_transform.h"

namespace chart {

class CGraphControl;

inline constexpr ColorRef kDefaultGridColour = 13026246; // RGB 198, 195, 198
inline constexpr ColorRef kDefaultVesselColour = 0x0000FF; // red

// A depth shown at the vessel: one per sounder channel, at its transducer (world coordinates).
struct DepthLabel {
    double x = 0.0, y = 0.0;
    std::string text;
    ColorRef colour = 0;
};

// A world segment of the vessel's outline.
struct WorldSegment {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

// The vessel as the chart marks it, world coordinates: the design's outline and anchors, the first
// receiver's antenna and measuring point with the survey circle around it, and the second
// receiver's pair while it is shown.
struct VesselSymbol {
    std::vector<WorldSegment> outline;
    std::vector<XY> anchors;
    XY gps1Antenna, gps1Point;
    double circleRadius = 0.0; // metres; none unless above 0
    bool gps2Shown = false;
    XY gps2Antenna, gps2Point;
};

struct FrameInputs {
    QSize client;
    ViewTransform transform;
    bool layersBusy = false; // a load runs: a rotated chart leaves the layers out
    // The background colour and the switches of a rotated chart's layer draw: the background
    // render's own (SetFrameDisplay in display_settings.h fills them, the grid and the vessel's
    // colour together).
    RenderSettings layer;
    // Grid: spacing and label width are the scale bar's length and pixels.
    bool showGrid = true;
    ColorRef gridColour = kDefaultGridColour;
    double gridSpacing = 100.0;
    int labelPixels = 100;
    bool showWorkRange = false;
    WorldRect workRange;
    // The vessel: its symbol, and the fix's measuring point (world coordinates), where the guide
    // line starts.
    bool vesselShown = false;
    ColorRef vesselColour = kDefaultVesselColour;
    VesselSymbol vessel;
    double vesselX = 0.0, vesselY = 0.0;
    // Locked line (kind 1) or arc (kind 2); 0 nothing locked.
    int lockKind = 0;
    XY lockStart, lockEnd;
    SurveyArc lockArc;
    // Stake-out guide line from the vessel to the target.
    bool guideLine = false;
    double targetX = 0.0, targetY = 0.0;
    // The approach alarm's range rings around the target (pixel radii) while the vessel is inside.
    std::vector<int> alarmRings;
    // The latest depths at the vessel, while the sounder delivers several channels.
    std::vector<DepthLabel> depthLabels;
};

// A grid label as drawn: its text and the pixel at which its line meets the window's edge.
struct GridLabel {
    std::string text;
    QPoint at;
    bool north = true;
};
// The grid lines' labels of a view: north lines labelled at the left edge, east lines at the bottom
// edge of an unrotated chart (at whichever edge the line leaves the window when rotated).
std::vector<GridLabel> GridLabels(const ViewTransform& transform, QSize client, double spacing);

// Composes the frame into image (resized to the client size when it differs).
void ComposeChartFrame(QImage& image, const FrameInputs& in, const CLayer* layer, const CGraphControl* background);

} // namespace chart
