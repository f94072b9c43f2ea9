/*
 * Loads and saves a polygon of whole-unit grid points and lets the mouse draw and reshape it on a
 * zoomable view. TideZoneView holds the scale, dGridUnits world units to nGridPixels pixels, and
 * converts both ways around its centre. TideZoneEditor keeps the points in world coordinates, so
 * zooming leaves them alone, and passes pointer positions through the view. While drawing, a left
 * click adds a point, mouse moves carry the last one along and a right click ends it; in other
 * modes a held button drags points.
 */
#include "postprocess/tide_zone.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/pixel.h"
#include "platform/c_number.h"
#include "platform/text.h"

namespace postprocess {

namespace {

constexpr double kEpsilon = 1e-6;
constexpr double kFinestUnits = 0.25, kCoarsestUnits = 64.0;
constexpr int kBasePixels = 30, kMostPixels = 120;
// Farther than any grid coordinate (a million kilometres), and near enough that differences of two
// vertices stay exact in a double and their pixels within reach.
constexpr double kMostWorldUnits = 1e9;

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

} // namespace

std::vector<ZonePoint> ReadZonePolygon(const std::filesystem::path& path)
{
    std::vector<ZonePoint> out;
    std::string bytes;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || !platform::readFileBytes(path, bytes))
        return out;
    std::vector<std::string_view> lines;
    for (std::string_view line : platform::splitLines(bytes))
        if (!trim(line).empty())
            lines.push_back(trim(line));
    if (lines.empty() || lines[0].find("POLYGON") == std::string_view::npos)
        return out;
    // Reading stops at the first END, so anything after it is ignored; without an END the file is
    // read to its last line.
    for (std::size_t k = 1; k < lines.size() && lines[k].find("END") == std::string_view::npos; ++k) {
        const std::string_view line = lines[k];
        const std::size_t comma = line.find(',');
        const double x = platform::parseLeadingDouble(line.substr(0, comma));
        // Without a comma, comma + 1 would wrap to 0 and read x again as y, so y is set to 0.
        const double y = comma == std::string_view::npos ? 0.0 : platform::parseLeadingDouble(line.substr(comma + 1));
        if (std::fabs(x) > kMostWorldUnits || std::fabs(y) > kMostWorldUnits)
            continue; // no grid position: a damaged line
        // The conversion drops the fraction toward zero: 12.9 becomes 12 and -12.9 becomes -12.
        out.push_back({int(x), int(y)});
    }
    return out;
}

bool WriteZonePolygons(const std::filesystem::path& path, const std::vector<ZonePoint>& world)
{
    platform::TextFileWriter out;
    out.line("POLYGON");
    char buf[64];
    for (const ZonePoint& p : world) {
        std::snprintf(buf, sizeof buf, "%.2f,%.2f", double(p.x), double(p.y));
        out.line(buf);
    }
    out.line("END");
    return out.commit(path);
}

double PointDistance(int x1, int y1, int x2, int y2) { return std::hypot(double(x2 - x1), double(y2 - y1)); }

void TideZoneView::WorldToScreen(double x, double y, int& sx, int& sy) const
{
    // With 30 pixels to 1 unit, centre 100 and width 800, x = 110 lands at 10 * 30 / 1 + 400 =
    // 700.
    sx = platform::SaturatePixel((x - dCenterX) * nGridPixels / dGridUnits + width / 2);
    // Screen rows grow downward while world y grows upward, hence the subtraction.
    sy = platform::SaturatePixel(height / 2 - (y - dCenterY) * nGridPixels / dGridUnits);
}

void TideZoneView::ScreenToWorld(int sx, int sy, double& x, double& y) const
{
    // Uses the same whole-number half width as WorldToScreen, so an odd width adds no offset
    // between the two.
    x = (sx - width / 2) * dGridUnits / nGridPixels + dCenterX;
    y = dCenterY - (sy - height / 2) * dGridUnits / nGridPixels;
}

bool TideZoneView::ZoomIn()
{
    // Zooming in has two stages: units shrink at 30 pixels until they reach the finest, then the
    // pixels double to 60 and 120. A step may undershoot, as 0.3 * 0.8 = 0.24, and the next stage
    // sets the units back to 0.25.
    if (dGridUnits - kFinestUnits > kEpsilon) {
        nGridPixels = kBasePixels;
        dGridUnits *= 0.8;
        return true;
    }
    if (nGridPixels < kMostPixels) {
        dGridUnits = kFinestUnits;
        nGridPixels *= 2;
        return true;
    }
    return false;
}

bool TideZoneView::ZoomOut()
{
    // Undoes the pixel stage first, 120 to 60 to 30, and then grows the units. The limit is tested
    // before the step, so 50 still becomes 75.
    if (nGridPixels <= kBasePixels) {
        if (dGridUnits >= kCoarsestUnits)
            return false;
        nGridPixels = kBasePixels;
        dGridUnits *= 1.5;
        return true;
    }
    dGridUnits = kFinestUnits;
    nGridPixels /= 2;
    return true;
}

void TideZoneView::Fit(const std::vector<ZonePoint>& world)
{
    if (world.empty() || width <= 0 || height <= 0)
        return;
    int minX = world[0].x, maxX = minX, minY = world[0].y, maxY = minY;
    for (const ZonePoint& p : world) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // r is the world units one pixel must cover: an extent of 1000 by 400 in a window of 500 by
    // 400 needs max(2, 1) = 2. A single point gives 0, which lets the view zoom in fully.
    const double r = std::max((double(maxX) - minX) / width, (double(maxY) - minY) / height);
    auto ratio = [this] { return dGridUnits / nGridPixels; };
    // Out: halve the pixels down to 30, then double the units up to 64.
    while (ratio() < r) {
        if (nGridPixels > kBasePixels)
            nGridPixels /= 2;
        else if (dGridUnits < kCoarsestUnits)
            dGridUnits *= 2;
        else
            break;
    }
    // In: as long as the next step still leaves room for the extent.
    for (;;) {
        double units = dGridUnits;
        int pixels = nGridPixels;
        if (units - kFinestUnits > kEpsilon)
            units /= 2, pixels = kBasePixels;
        else if (pixels < kMostPixels)
            pixels *= 2, units = kFinestUnits;
        else
            break;
        // The step is tried on copies and dropped if the extent would no longer fit.
        if (units / pixels < r)
            break;
        dGridUnits = units;
        nGridPixels = pixels;
    }
    dCenterX = (minX + maxX) / 2.0;
    dCenterY = (minY + maxY) / 2.0;
}

ZonePoint TideZoneEditor::toWorld(int x, int y) const
{
    double wx = 0, wy = 0;
    view.ScreenToWorld(x, y, wx, wy);
    return {int(wx), int(wy)};
}

bool TideZoneEditor::LeftDown(int x, int y)
{
    // Set in every mode, because MouseMove needs it to drag points when not drawing.
    bMouseDown = true;
    if (nToolMode != kDraw)
        return false;
    // State 2 is a finished polygon, so the next click starts a new one.
    if (nDrawState == 2)
        world.clear();
    world.push_back(toWorld(x, y));
    nDrawState = 1;
    return true;
}

bool TideZoneEditor::MouseMove(int x, int y)
{
    if (nToolMode == kDraw) {
        if (nDrawState != 1)
            return false;
        // The last point follows the pointer. A click at A gives A, a move to M gives A, M, and a
        // click at B adds B; the next move replaces B, so M stays as the corner.
        if (world.size() >= 2)
            world.pop_back();
        world.push_back(toWorld(x, y));
        return true;
    }
    if (!bMouseDown)
        return false;
    bool moved = false;
    for (ZonePoint& p : world) {
        int sx = 0, sy = 0;
        view.WorldToScreen(p.x, p.y, sx, sy);
        // The reach is measured in pixels and so does not depend on the zoom. Every point within
        // it moves to the pointer, so points at one place stay together.
        if (PointDistance(sx, sy, x, y) < kMoveReach) {
            p = toWorld(x, y);
            moved = true;
        }
    }
    return moved;
}

bool TideZoneEditor::RightDown()
{
    if (nToolMode != kDraw || nDrawState != 1)
        return false;
    // The point that last followed the pointer stays in the polygon as its final corner.
    nDrawState = 2;
    return true;
}

std::vector<std::pair<int, int>> TideZoneEditor::ScreenPoints() const
{
    std::vector<std::pair<int, int>> out;
    for (const ZonePoint& p : world) {
        int sx = 0, sy = 0;
        view.WorldToScreen(p.x, p.y, sx, sy);
        out.emplace_back(sx, sy);
    }
    return out;
}

} // namespace postprocess
