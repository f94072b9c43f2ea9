#pragma once
// The straight-line parallel layout and the fan layout: survey lines computed as chart entities,
// and their append to a layer.
//
// Conventions: x north, y east, metres; left and right are seen from the base line's start looking
// towards its end. Every layout counts its lines first and refuses more than kMaxLayoutLines, so a
// mistyped count cannot freeze the program or fill the memory.
//
// Pure functions; the append publishes each entity collection of the layer once, so the chart's
// render thread sees the whole layout appear at once.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/survey_entities.h"
#include "planning/layout_entities.h"

namespace planning {

inline constexpr long long kMaxLayoutLines = 100000;
inline constexpr std::string_view kTooManyLinesText = "布线条数不能超过100000条，请检查布线参数！";
// A boundary arc needs a radius above zero.
inline constexpr std::string_view kFanArcRadiusText = "画边界弧时，内弧和外弧半径都必须大于零！";

// prefix and n with at least three digits: "L001", "A1000".
std::string NumberedName(const char* prefix, long long n);

struct ParallelLayoutInput {
    double startX = 0.0, startY = 0.0, endX = 0.0, endY = 0.0;
    double spacing = 0.0;
    int leftCount = 0, rightCount = 0;
    bool drawBaseLine = false;
};

// "center" (when asked), then L001... to the left and R001... to the right, each k·spacing off the
// base line, coloured planColour. A base line without length gives points shifted along y.
// Nothing when the layout would hold more than kMaxLayoutLines lines.
std::optional<LayoutEntities> StraightParallelLayout(const ParallelLayoutInput& in, chart::ColorRef planColour);

struct FanLayoutInput {
    double centreX = 0.0, centreY = 0.0;
    double startAngle = 240.0, stepAngle = 5.0; // azimuths, decimal degrees
    int count = 10;
    double innerRadius = 100.0, outerRadius = 80.0;
    bool drawBoundary = false;
};

// Arc001... on the azimuths start + i·step (never reduced to a turn), from the inner to the outer
// radius; with the boundary, the inner then the outer arc from the first to the last azimuth.
// Nothing when the count exceeds kMaxLayoutLines.
std::optional<LayoutEntities> FanLayout(const FanLayoutInput& in);

} // namespace planning
