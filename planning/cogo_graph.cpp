/*
 * Maps plane metres onto drawing pixels with one scale for both axes and the metres held at the
 * rectangle's lower left corner. SetFrame has to run before ZoomAll or ZoomWindow, which divide by
 * the rectangle's width and height. The zooms change only the origins and the scale, which
 * WorldToScreen then reads.
 */
#include "planning/cogo_graph.h"

#include <algorithm>
#include <cmath>

#include "project/number_text.h"

namespace planning {

void CogoGraphTransform::SetFrame(int width, int height)
{
    left = 10;
    top = 10;
    right = width - 50;
    bottom = height - 10;
}

ScreenPoint CogoGraphTransform::WorldToScreen(double x, double y) const
{
    // Pixel rows grow downwards, so the northing is subtracted from bottom while the easting is
    // added to left.
    return {int((y - eastOrigin) / scale + left), int(bottom - (x - northOrigin) / scale)};
}

void CogoGraphTransform::ZoomIn()
{
    // An eighth of the extent goes at each edge, leaving the three quarters that the factor 0.75
    // shows; the shift needs the old scale.
    northOrigin += (bottom - top) * 0.125 * scale;
    eastOrigin += (right - left) * 0.125 * scale;
    scale = std::max(scale * 0.75, kMinScale);
}

void CogoGraphTransform::ZoomOut()
{
    northOrigin -= (bottom - top) * 0.125 * scale;
    eastOrigin -= (right - left) * 0.125 * scale;
    scale *= 1.25;
}

void CogoGraphTransform::ZoomAll(const std::vector<Coordinate>& points)
{
    if (points.empty())
        return;
    auto [minX, maxX] = std::minmax_element(points.begin(), points.end(),
                                            [](const Coordinate& a, const Coordinate& b) { return a.x < b.x; });
    auto [minY, maxY] = std::minmax_element(points.begin(), points.end(),
                                            [](const Coordinate& a, const Coordinate& b) { return a.y < b.y; });
    // The larger ratio lets both extents fit, and kMinScale keeps a single point from giving scale
    // 0.
    scale = std::max({(maxX->x - minX->x) / (bottom - top), (maxY->y - minY->y) / (right - left), kMinScale});
    northOrigin = minX->x;
    eastOrigin = minY->y;
}

void CogoGraphTransform::ZoomWindow(int x0, int y0, int x, int y)
{
    // The corner is converted with the old scale, so both origins must move before scale changes.
    northOrigin += scale * (bottom - std::max(y, y0));
    eastOrigin += scale * (std::min(x, x0) - left);
    scale = std::max({scale * std::abs(x - x0) / (right - left), scale * std::abs(y - y0) / (bottom - top), kMinScale});
}

std::string CogoGraphTransform::ScaleText(int barWidthPixels) const
{
    const double w = barWidthPixels * scale;
    if (w < 0.1)
        return "1:" + project::FormatFixed(0.1, 3);
    return "1:" + project::FormatFixed(w, w > 1 ? 0 : 3);
}

} // namespace planning
