/*
 * Turns two world points into azimuth and distance texts and places their popup diagonally off an
 * end point, on the side given by a two-bit quadrant.
 */
#include "chart/measure_readout.h"

#include <cmath>
#include <cstdio>

#include "platform/angles.h"
#include "project/plane_geometry.h"

namespace chart {

namespace {
using platform::kPi;
}

MeasureReadout ReadMeasure(const XY& from, const XY& to, int quadrant)
{
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double a = std::atan2(dy, dx) * 180.0 / kPi;
    const int q = (a > -90 && a < 90 ? 0 : kPopupBelow) + (a > -180 && a < 0 ? 0 : kPopupRight);
    MeasureReadout r;
    // The popup moves only when both bits differ; a change of one bit keeps the old quadrant.
    r.quadrant = (q ^ quadrant) == 3 ? q : quadrant;
    // North reads 360, not 0; due west, -90, reads 270.
    r.azimuth = "方位:" + project::FormatDegreesDms(a < 1e-6 ? a + 360.0 : a);
    char text[64];
    std::snprintf(text, sizeof text, "距离:%.2f米", std::sqrt(dx * dx + dy * dy));
    r.distance = text;
    r.status = r.azimuth + " " + r.distance;
    return r;
}

QPoint MeasurePopupPosition(QPoint end, int quadrant)
{
    return end + QPoint(quadrant & kPopupRight ? 3 : -164, quadrant & kPopupBelow ? 3 : -84);
}

QPoint MeasurePopupDodge(QPoint popupTopLeft, int& quadrant)
{
    const QPoint corner = popupTopLeft + QPoint(quadrant & kPopupRight ? -1 : 162, quadrant & kPopupBelow ? -1 : 82);
    // Flips both bits: right-below at end (100, 100) goes from (103, 103) to (-62, 18), and a
    // second dodge returns it.
    quadrant = 3 - quadrant;
    return MeasurePopupPosition(corner, quadrant);
}

} // namespace chart
