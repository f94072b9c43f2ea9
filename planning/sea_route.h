#pragma once
// The plane-geometry engine behind the survey-line layouts: offsets of a polyline, cross lines
// along it, fan lines about a centre and parallel lines clipped to an area.
//
// Coordinates are the project grid in metres, x north and y east. Every angle is an azimuth in
// radians from +x (north) towards +y (east): the unit vector of azimuth a is (cos a, sin a). Left
// of a directed line of azimuth a is a - pi/2, right is a + pi/2. Computed points have empty names
// and height 0.
//
// Method and accuracy: straight double-precision plane geometry, no iteration. IntersectLines
// treats coordinates within 1e-6 as equal; ClipLinesToArea uses 1e-10 for horizontal edges and
// parallel lines.
//
// Threads: an engine is a local object of the thread that uses it; it shares nothing. Every
// operation runs on the caller's thread and returns when done. A layout run fills one input, calls
// one operation and reads the outputs; OffsetPolyline and ClipLinesToArea replace their outputs,
// CrossLines and FanLines append to theirs.
#include <memory>
#include <vector>

#include "chart/survey_entities.h"

namespace planning {

using chart::XY;

struct TempLine {
    XY start, end;
};

// The infinite line x = dSlope * y + dIntercept. A line of constant y cannot be written so and is
// held as dSlope = kVerticalSlope, dIntercept = that y.
struct linepar {
    double dSlope = 0.0;
    double dIntercept = 0.0;
};
inline constexpr double kVerticalSlope = 9999.0;

// One layout line of ClipLinesToArea: its crossings with the area boundary in order along the line
// (increasing y; for a line running along x, increasing k * x + y); taken in
// pairs (0-1, 2-3, ...) they are the pieces of the line inside the area.
struct ResultData {
    int nIndex = 0;
    std::vector<XY> arrPoints;
};

class CSeaRoute {
public:
    // Intersection of the infinite lines P1P2 and P3P4: 1 with (*x, *y) written, 0 for none.
    // A first "line" of zero length answers P1; a shared end answers that end.
    static int IntersectLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                              double y4, double* x, double* y);

    // The line shifted sideways by width / 2 (left when left is non-zero).
    static TempLine OffsetLine(const TempLine& line, double width, int left);

    // Mitred offsets of arrCenterLine by width / 2 into arrLeftLine and arrRightLine, and the side
    // asked for into arrOffsetLine. Repeated consecutive points are passed over (a zero-length
    // segment has no direction). Returns 0, outputs untouched but emptied sides, when fewer than
    // two distinct points remain.
    int OffsetPolyline(double width, int left);

    // Appends to arrCrossLines, for each segment of arrCenterLine, a line across it every
    // spacing metres counted from the segment's first point (which gets none), reaching
    // leftLength to the left and rightLength to the right.
    void CrossLines(double leftLength, double rightLength, double spacing);

    // Appends count radial lines from innerRadius to outerRadius about centre, the i-th at
    // startAzimuth + i * stepAngle.
    void FanLines(const XY& centre, double startAzimuth, double stepAngle, double innerRadius,
                  double outerRadius, int count);

    // Cuts the lines of the given azimuth, spacing apart, by the ring arrArea (even-odd) into
    // arrResults, one ResultData per line in order of intercept; the line through the extreme
    // vertex itself is not made. A spacing of 0 gives none.
    void ClipLinesToArea(double azimuth, double spacing);

    // How many lines ClipLinesToArea would make, without making them.
    std::size_t CountClipLines(double azimuth, double spacing) const;

    void ClearResults() { arrResults.clear(); }

    std::vector<XY> arrCenterLine;
    std::vector<XY> arrLeftLine;
    std::vector<XY> arrRightLine;
    std::vector<XY> arrOffsetLine;
    std::vector<XY> arrArea;
    std::vector<TempLine> arrCrossLines;
    std::vector<TempLine> arrFanLines;
    std::vector<TempLine> arrLeftSegs;
    std::vector<TempLine> arrRightSegs;
    std::vector<linepar> arrScanLines;
    std::vector<linepar> arrEdges;
    std::vector<std::unique_ptr<ResultData>> arrResults;

private:
    struct ScanFamily {
        double slope = 0.0, step = 0.0, bMin = 0.0;
        std::size_t count = 0;
    };
    ScanFamily scanFamily(double azimuth, double spacing) const;
};

// The points with each run of coincident consecutive points reduced to its first.
std::vector<XY> WithoutRepeats(const std::vector<XY>& points);

} // namespace planning
