#pragma once
// Plane geometry of the chart: segments against rectangles, Cohen-Sutherland clipping, distances,
// perpendicular feet, angle ranges, the vessel's offset from a locked line or arc, and the DXF
// colour table.
//
// Method and accuracy: closed formulas in double precision, no iteration except the clipping loop
// (at most four moves of an end in exact arithmetic; capped). Checked in tests/chart against GEOS
// (shapely) on thousands of generated cases: the interior-intersection test agrees exactly away from
// exact corner hits; clipped ends agree within one pixel (the integer form truncates); distances and
// feet within 1e-9 for coordinates up to a few thousand units.
//
// Conventions: world points are (x north, y east); pixel points are (x right, y down). An edge or a
// corner touched from outside does not count as meeting a rectangle.
#include <array>
#include <cstdint>

#include "chart/survey_entities.h"

namespace chart {

// World rectangle, bounds x north and y east.
struct WorldRect {
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
};

// True when the segment has a point strictly inside the rectangle (the test of the renderer's back
// image and of the pick rectangle). Products instead of divisions: no failure for any input.
bool SegmentTouchesRect(const WorldRect& rect, double x1, double y1, double x2, double y2);

struct PixelPair {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};
// Cohen-Sutherland clip of a pixel segment against [left, right] x [top, bottom], in doubles; false
// when nothing is left.
bool ClipSegmentF(PixelPair& segment, double left, double top, double right, double bottom);

struct PixelPoint {
    std::int32_t x = 0, y = 0;
};
// The integer form: the kept ends truncated towards zero; on rejection both ends are
// (-1000, -1000) and the result is false.
bool ClipSegment(int x1, int y1, int x2, int y2, int left, int top, int right, int bottom, PixelPoint& end1,
                 PixelPoint& end2);

double PixelDistance(double x1, double y1, double x2, double y2);

// Distance from (px, py) to the line through the pixel segment's ends; true when the foot of the
// perpendicular lies strictly between them.
bool PointToSegmentDistance(double px, double py, double x1, double y1, double x2, double y2, double& distance);

// Foot of the perpendicular from (px, py) on the world line through the two ends; true when it
// lies strictly between them.
bool PerpendicularFoot(double& fx, double& fy, double x1, double y1, double x2, double y2, double px, double py);

// Whether angle a (radians) lies in the shorter range between s and e; with sameSide false, in the
// range opposite to it.
bool AngleInRange(double a, double s, double e, bool sameSide);

// Whether p is within lockDistance of the segment ab (of its inside when the foot falls in it,
// else of either end); distance gets the last distance computed.
bool IsNearLockedLine(const XY& p, const XY& a, const XY& b, double lockDistance, double& distance);

struct ArcOffsetResult {
    double offset = 0.0;        // radius minus distance from the centre (plus it on the far side)
    double fromStart = 0.0;     // along the arc
    double toEnd = 0.0;
    double tangentDirection = 0.0; // radians
};
// The vessel's offset from an arc given by its start, end and centre; false when p lies in neither
// the arc's angle range nor the opposite one (result then unchanged but its tangent direction).
bool ArcOffset(const XY& p, const XY& start, const XY& end, const XY& centre, ArcOffsetResult& result);

// The AutoCAD colour index palette as COLORREF values (entry 7 is black).
const std::array<ColorRef, 256>& DxfColourTable();
// The first index 1...255 whose colour equals c; 7 when none does.
int DxfColourNumber(ColorRef c);

} // namespace chart
