#include "planning/wiring.h"

#include <algorithm>

namespace planning {

namespace {
constexpr double kLeast = 0.0001; // m: the smallest width or spacing a layout takes
constexpr char kNoSpacing[] = "请输入间距！";
}

std::size_t InsertIndex(const std::vector<int>& selected, std::size_t rows)
{
    int first = -1;
    for (int row : selected)
        if (row >= 0 && std::size_t(row) + 1 < rows && (first < 0 || row < first))
            first = row;
    if (first >= 0)
        return std::size_t(first);
    return rows == 0 ? 0 : rows - 1;
}

std::string CheckChannelNumbers(double fairwayWidth, double surveyWidth, double spacing)
{
    if (!(fairwayWidth >= kLeast))
        return "请输入航道宽！";
    if (!(surveyWidth >= kLeast))
        return "请输入测量宽！";
    if (!(spacing >= kLeast))
        return kNoSpacing;
    return {};
}

std::string CheckLayoutNumbers(chart::LayoutKind kind, const WiringPar& n)
{
    if (kind == chart::LayoutKind::kChannel)
        return CheckChannelNumbers(n.fairwayWidth, n.surveyWidth, n.spacing);
    return n.spacing >= kLeast ? std::string() : kNoSpacing;
}

std::string CheckLayoutPointCount(chart::LayoutKind kind, std::size_t points)
{
    switch (kind) {
    case chart::LayoutKind::kArea: return points < 3 ? "边界线上至少要有三个点！" : "";
    case chart::LayoutKind::kVertical: return points < 2 ? "基准线上至少要有两个点！" : "";
    case chart::LayoutKind::kChannel:
    case chart::LayoutKind::kParallel: break;
    }
    return points < 2 ? "轴线上至少要有两个点！" : "";
}

} // namespace planning
