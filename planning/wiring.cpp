/*
 * Checks a layout's numbers and points and estimates its size from geometry alone. The checks
 * return the first failing message, or an empty string when nothing fails. The counters work in
 * doubles and saturate before converting, so they tolerate a spacing that has not been checked. No
 * state is kept between calls.
 */
#include "planning/wiring.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace planning {

namespace {
constexpr double kLeast = 0.0001; // m: the smallest width or spacing a layout takes
constexpr char kNoSpacing[] = "请输入间距！";
}

std::size_t InsertIndex(const std::vector<int>& selected, std::size_t rows)
{
    int first = -1;
    // Adding 1 to row, rather than subtracting from rows, avoids unsigned wraparound in an empty
    // list. With 4 rows, a selection of {3, 1} gives 1, and {3} alone falls through to 3.
    for (int row : selected)
        if (row >= 0 && std::size_t(row) + 1 < rows && (first < 0 || row < first))
            first = row;
    if (first >= 0)
        return std::size_t(first);
    return rows == 0 ? 0 : rows - 1;
}

namespace {
// A width or spacing a layout can lay out with; an infinity or a NaN fails too.
bool IsLayoutWidth(double metres) { return metres >= kLeast && metres <= kMaxLayoutLength; }
} // namespace

std::string CheckChannelNumbers(double fairwayWidth, double surveyWidth, double spacing)
{
    if (!IsLayoutWidth(fairwayWidth))
        return "请输入航道宽！";
    if (!IsLayoutWidth(surveyWidth))
        return "请输入测量宽！";
    if (!IsLayoutWidth(spacing))
        return kNoSpacing;
    return {};
}

std::string CheckLayoutNumbers(chart::LayoutKind kind, const WiringPar& n)
{
    if (kind == chart::LayoutKind::kChannel)
        return CheckChannelNumbers(n.fairwayWidth, n.surveyWidth, n.spacing);
    return IsLayoutWidth(n.spacing) ? std::string() : kNoSpacing;
}

std::string CheckLayoutPointCount(chart::LayoutKind kind, const std::vector<XY>& list)
{
    // Only neighbours are compared, so A, A, B counts as 2 but A, B, A as 3.
    std::size_t points = list.empty() ? 0 : 1;
    for (std::size_t i = 1; i < list.size(); ++i)
        if (list[i].x != list[i - 1].x || list[i].y != list[i - 1].y)
            ++points;
    switch (kind) {
    case chart::LayoutKind::kArea: return points < 3 ? "边界线上至少要有三个点！" : "";
    case chart::LayoutKind::kVertical: return points < 2 ? "基准线上至少要有两个点！" : "";
    case chart::LayoutKind::kChannel:
    case chart::LayoutKind::kParallel: break;
    }
    return points < 2 ? "轴线上至少要有两个点！" : "";
}

namespace {

// A count worked out in doubles, saturated so that a spacing of nearly nothing stays countable.
std::size_t Saturated(double n)
{
    constexpr double kMost = 1e15;
    // The negated test also turns NaN into 0; the cap comes before the cast because converting an
    // out-of-range double is undefined.
    return !(n > 0) ? 0 : std::size_t(std::min(n, kMost));
}

} // namespace

std::size_t CountAreaLayout(const std::vector<XY>& boundary, double spacing, double angle, bool drawLine)
{
    if (boundary.empty() || !(spacing > 0))
        return 0;
    const double t = (angle - 90.0) * std::numbers::pi / 180.0;
    const double c = std::cos(t), s = std::sin(t);
    double lo = 1e300, hi = -1e300;
    for (const XY& p : boundary) {
        // Position across the lines; at angle 90 this is simply x.
        const double u = p.x * c + p.y * s;
        lo = std::min(lo, u), hi = std::max(hi, u);
    }
    // An extent of 20 at spacing 5 gives ceil(3.5) = 4 lines; one of at most half a spacing gives
    // none.
    return Saturated(std::ceil((hi - lo) / spacing - 0.5)) + (drawLine ? 1 : 0);
}

std::size_t CountPerpendicularLayout(const std::vector<XY>& base, double spacing, bool drawLine)
{
    const double d = std::fabs(spacing);
    if (!(d > 0))
        return 0;
    double lines = 0;
    // The -1 leaves out the segment's end: length 20 at spacing 5 gives 3 lines, 21 gives 4. The
    // max stops a zero-length segment from subtracting one.
    for (std::size_t k = 0; k + 1 < base.size(); ++k)
        lines += std::max(0.0, std::ceil(std::hypot(base[k + 1].x - base[k].x, base[k + 1].y - base[k].y) / d) - 1);
    return Saturated(lines) + (drawLine ? 1 : 0);
}

} // namespace planning
