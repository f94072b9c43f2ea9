#pragma once
// The area and perpendicular computations of the layout dialogs, as the dialogs hand them over.
// The dialogs collect their numbers and points into these records; the layout itself is the
// planning engine's.
//
// Threads: pure functions, any thread.
#include <optional>
#include <string>
#include <vector>

#include "planning/offset_polyline.h"

namespace planning::ui {

struct AreaLayoutParams {
    std::vector<XY> boundary; // in ring order, the first point not repeated
    double spacing = 5.0;     // m
    double angle = 90.0;      // line direction, degrees from north towards east
    bool drawLine = true;     // add the boundary as a closed polyline
};

struct PerpendicularLayoutParams {
    std::vector<XY> base;
    double spacing = 5.0;      // m, along each segment
    double leftOffset = 20.0;  // m
    double rightOffset = 20.0; // m
    bool drawLine = true;      // add the base line as polyline "0"
};

// The layout's entities, or nothing with the reason to show in refusal.
std::optional<LayoutEntities> RunAreaLayout(const AreaLayoutParams& in, const LayoutStyle& style,
                                            std::string& refusal);
std::optional<LayoutEntities> RunPerpendicularLayout(const PerpendicularLayoutParams& in, const LayoutStyle& style,
                                                     std::string& refusal);

} // namespace planning::ui
