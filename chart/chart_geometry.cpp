/*
 * Works out where lines and arcs meet rectangles and points, in plain doubles, and translates
 * between colour numbers and colour values. Results come back through the return value and
 * reference arguments; the one lasting piece of state is the colour table, built on first use and
 * constant afterwards. The lock tests build on the simpler helpers: the line test asks for a
 * perpendicular foot first and falls back to the ends, while the arc test turns points into angles
 * about the centre and tests them against the arc's range. Comparisons with segment ends are
 * strict, so a foot exactly on an end counts as off the segment.
 */
#include "chart/chart_geometry.h"

#include <cmath>
#include <utility>
#include "platform/angles.h"

namespace chart {

namespace {

using platform::kPi;
using platform::kTwoPi;
constexpr double kRejectedEnd = -1000.0;

bool strictlyBetween(double v, double a, double b)
{
    return (a < v && v < b) || (b < v && v < a);
}

enum OutCode : int { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };

int outCode(double x, double y, double left, double top, double right, double bottom)
{
    int code = 0;
    if (x < left)
        code |= kLeft;
    else if (x > right)
        code |= kRight;
    if (y < top)
        code |= kTop;
    else if (y > bottom)
        code |= kBottom;
    return code;
}

// Adds at most one turn, which is enough for atan2 results; an angle below minus one turn would
// stay negative.
double normalisedAngle(double a)
{
    return a < 0.0 ? a + kTwoPi : a;
}

// Expects the difference of two angles in 0 to 2 pi: 350 - 10 = 340 degrees folds to 20, whatever
// the sign.
double foldToHalfTurn(double a)
{
    a = std::fabs(a);
    return a > kPi ? kTwoPi - a : a;
}

ColorRef rgb(int r, int g, int b)
{
    return static_cast<ColorRef>(r) | (static_cast<ColorRef>(g) << 8) | (static_cast<ColorRef>(b) << 16);
}

std::array<ColorRef, 256> buildDxfColourTable()
{
    std::array<ColorRef, 256> t{};
    const int standard[10][3] = {{255, 0, 0},   {255, 0, 0},   {255, 255, 0}, {0, 255, 0},     {0, 255, 255},
                                 {0, 0, 255},   {255, 0, 255}, {0, 0, 0},     {70, 70, 70}, {150, 150, 150}};
    for (int i = 0; i < 10; ++i)
        t[i] = rgb(standard[i][0], standard[i][1], standard[i][2]);
    // Full-brightness hue of each group of ten; even entries dim it, odd entries are pale tints.
    const int hues[24][3] = {{255, 0, 0},   {255, 103, 0}, {255, 163, 0}, {255, 212, 0}, {255, 255, 0},
                             {212, 255, 0}, {163, 255, 0}, {103, 255, 0}, {0, 255, 0},   {0, 255, 103},
                             {0, 255, 163}, {0, 255, 212}, {0, 255, 255}, {0, 212, 255}, {0, 163, 255},
                             {0, 103, 255}, {0, 0, 255},   {103, 0, 255}, {163, 0, 255}, {212, 0, 255},
                             {255, 0, 255}, {255, 0, 212}, {255, 0, 163}, {255, 0, 103}};
    const int levels[5] = {255, 229, 202, 163, 117};
    // The general formula would give 163, 146, 129, 104 and 75 here, so the last three entries are
    // one lower than computed.
    const int paleOfRed[5] = {163, 146, 128, 103, 74}; // the tint's weak channels in the red group
    for (int g = 0; g < 24; ++g) {
        for (int j = 0; j < 5; ++j) {
            int dim[3], pale[3];
            for (int c = 0; c < 3; ++c) {
                const int h = hues[g][c];
                dim[c] = (h * levels[j] + 127) / 255;
                pale[c] = ((h + (255 - h) * 163 / 255) * levels[j] + 127) / 255;
            }
            if (g == 0)
                pale[1] = pale[2] = paleOfRed[j];
            // Even numbers 10 to 248 are written here and odd numbers 11 to 249 below. Group 1 at
            // level 229 puts (229, 92, 0) in entry 22.
            t[10 + 10 * g + 2 * j] = rgb(dim[0], dim[1], dim[2]);
            t[11 + 10 * g + 2 * j] = rgb(pale[0], pale[1], pale[2]);
        }
    }
    const int greys[6] = {124, 155, 183, 208, 232, 250};
    for (int i = 0; i < 6; ++i)
        t[250 + i] = rgb(greys[i], greys[i], greys[i]);
    return t;
}

} // namespace

bool SegmentTouchesRect(const WorldRect& r, double x1, double y1, double x2, double y2)
{
    auto inside = [&](double x, double y) { return r.minX < x && x < r.maxX && r.minY < y && y < r.maxY; };
    if (inside(x1, y1) || inside(x2, y2))
        return true;
    const double e = x2 - x1;
    for (double X : {r.maxX, r.minX}) {
        if (!strictlyBetween(X, x1, x2))
            continue;
        const double g = (y2 - y1) * (X - x1);
        // The crossing's height is y1 + g / e; multiplying by e instead of dividing leaves
        // opposite signs exactly when it lies between minY and maxY. A crossing at a corner gives
        // zero and does not count for this side.
        if ((e * (r.maxY - y1) - g) * (e * (r.minY - y1) - g) < 0.0)
            return true;
    }
    const double f = y2 - y1;
    for (double Y : {r.minY, r.maxY}) {
        if (!strictlyBetween(Y, y1, y2))
            continue;
        const double u = (Y - y1) * e;
        if ((u - f * (r.maxX - x1)) * (u - f * (r.minX - x1)) < 0.0)
            return true;
    }
    return false;
}

// Moves one outside end at a time onto an edge line until both ends are inside or both lie beyond
// the same edge. The slope comes from the original ends, so rounding in moved ends does not change
// it. The segment is altered in place, even when the result is false.
bool ClipSegmentF(PixelPair& s, double left, double top, double right, double bottom)
{
    const double dx = s.x2 - s.x1;
    const double dy = s.y2 - s.y1;
    int c1 = outCode(s.x1, s.y1, left, top, right, bottom);
    int c2 = outCode(s.x2, s.y2, left, top, right, bottom);
    for (int moves = 0; moves < 8; ++moves) {
        if ((c1 | c2) == 0)
            return true;
        if ((c1 & c2) != 0)
            return false;
        const bool first = c1 != 0;
        const int c = first ? c1 : c2;
        const double x = s.x1, y = s.y1;
        double X, Y;
        // Both ends beyond the same edge were rejected above, so the ends differ in the coordinate
        // used as divisor.
        if (c & (kLeft | kRight)) {
            X = (c & kLeft) ? left : right;
            Y = dy / dx * (X - x) + y;
        } else {
            Y = (c & kTop) ? top : bottom;
            X = x + dx / dy * (Y - y);
        }
        if (first) {
            s.x1 = X, s.y1 = Y;
            c1 = outCode(X, Y, left, top, right, bottom);
        } else {
            s.x2 = X, s.y2 = Y;
            c2 = outCode(X, Y, left, top, right, bottom);
        }
    }
    return (c1 | c2) == 0;
}

bool ClipSegment(int x1, int y1, int x2, int y2, int left, int top, int right, int bottom, PixelPoint& end1,
                 PixelPoint& end2)
{
    PixelPair s{double(x1), double(y1), double(x2), double(y2)};
    if (!ClipSegmentF(s, left, top, right, bottom)) {
        // The return value is what tells a rejection: a rectangle may itself contain this
        // position.
        end1 = end2 = {int(kRejectedEnd), int(kRejectedEnd)};
        return false;
    }
    // The kept ends lie within the rectangle, so they fit in an int.
    end1 = {int(std::trunc(s.x1)), int(std::trunc(s.y1))};
    end2 = {int(std::trunc(s.x2)), int(std::trunc(s.y2))};
    return true;
}

double PixelDistance(double x1, double y1, double x2, double y2)
{
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

// The distance is to the endless line through the ends; only a true result makes it the distance
// to the segment itself.
bool PointToSegmentDistance(double px, double py, double x1, double y1, double x2, double y2, double& distance)
{
    // In a y-up frame, as the formulas of the slope are written.
    const double Py = -py, Y1 = -y1, Y2 = -y2;
    double fx, fy;
    if (x1 == x2) {
        fx = x1, fy = Py;
    } else if (y1 == y2) {
        fx = px, fy = Y1;
    } else {
        const double k = (Y2 - Y1) / (x2 - x1);
        // Intersects the line with its perpendicular of slope -1/k. Level and upright lines are
        // handled above because k or 1/k would divide by zero.
        fx = (k * x1 + px / k + Py - Y1) / (k + 1.0 / k);
        fy = Y1 + k * (fx - x1);
    }
    distance = PixelDistance(px, Py, fx, fy);
    return x1 == x2 ? strictlyBetween(fy, Y1, Y2) : strictlyBetween(fx, x1, x2);
}

// The foot is set even when it falls outside the segment and the result is false.
bool PerpendicularFoot(double& fx, double& fy, double x1, double y1, double x2, double y2, double px, double py)
{
    if (std::fabs(x1 - x2) < 1e-6) {
        fx = x1, fy = py;
        return strictlyBetween(fy, y1, y2);
    }
    if (std::fabs(y1 - y2) < 1e-6) {
        fx = px, fy = y1;
    } else {
        const double r = (y2 - y1) / (x2 - x1);
        const double t = y1 - r * x1;
        fx = (py + px / r - t) / (r + 1.0 / r);
        fy = t + r * fx;
    }
    return strictlyBetween(fx, x1, x2);
}

bool AngleInRange(double a, double s, double e, bool sameSide)
{
    a = normalisedAngle(a);
    s = normalisedAngle(s);
    e = normalisedAngle(e);
    // Turns the range by half a turn, to test for points seen across the centre.
    if (!sameSide) {
        s += s < kPi ? kPi : -kPi;
        e += e < kPi ? kPi : -kPi;
    }
    double span = e - s;
    if (span < 0.0)
        span += kTwoPi;
    // Picks the shorter way round, so the order of the ends does not matter unless they are
    // exactly half a turn apart: 20 and 350 degrees become the range from 350 through 0 to 20.
    if (span > kPi)
        std::swap(s, e);
    if (s > e)
        return a >= s || a < e;
    return s <= a && a <= e;
}

bool IsNearLockedLine(const XY& p, const XY& a, const XY& b, double lockDistance, double& distance)
{
    auto within = [&](double d) { return d - lockDistance < 1e-6; };
    double fx, fy;
    // With the foot on the segment both ends are farther away than the line, so a miss here is
    // final.
    if (PerpendicularFoot(fx, fy, a.x, a.y, b.x, b.y, p.x, p.y)) {
        distance = std::hypot(p.x - fx, p.y - fy);
        return within(distance);
    }
    distance = std::hypot(p.x - a.x, p.y - a.y);
    if (within(distance))
        return true;
    distance = std::hypot(p.x - b.x, p.y - b.y);
    return within(distance);
}

bool ArcOffset(const XY& p, const XY& start, const XY& end, const XY& centre, ArcOffsetResult& result)
{
    auto angleOf = [&](const XY& q) { return normalisedAngle(std::atan2(q.y - centre.y, q.x - centre.x)); };
    const double u = angleOf(start);
    const double v = angleOf(end);
    double w = angleOf(p);
    // Set before the range test, so it is filled even when the result is false; it may exceed a
    // full turn.
    result.tangentDirection = w + kPi / 2.0;
    const bool inside = AngleInRange(w, u, v, true);
    const bool opposite = !inside && AngleInRange(w, u, v, false);
    if (!inside && !opposite)
        return false;
    const double rho = std::hypot(p.x - centre.x, p.y - centre.y);
    const double R = std::hypot(start.x - centre.x, start.y - centre.y);
    if (opposite)
        w = std::fmod(w + kPi, kTwoPi);
    const double alpha = foldToHalfTurn(w - u);
    const double beta = foldToHalfTurn(v - u);
    result.fromStart = R * alpha;
    result.toEnd = R * beta - R * alpha;
    // Positive towards the centre. With radius 10, a point 4 from the centre gives 6 on the arc's
    // side and 14 on the opposite side, measured through the centre.
    result.offset = inside ? R - rho : R + rho;
    return true;
}

const std::array<ColorRef, 256>& DxfColourTable()
{
    static const std::array<ColorRef, 256> table = buildDxfColourTable();
    return table;
}

int DxfColourNumber(ColorRef c)
{
    const auto& table = DxfColourTable();
    // Starts at 1 because entry 0 repeats entry 1; the lowest matching number wins, and a colour
    // without an exact match becomes 7.
    for (int i = 1; i < 256; ++i)
        if (table[i] == c)
            return i;
    return 7;
}

} // namespace chart
