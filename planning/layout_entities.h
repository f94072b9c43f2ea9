#pragma once
// What a survey-line layout produces: its chart entities in the order they are added to the layer,
// and their hand-over to a layer.
//
// Threads: the user-interface thread appends; each of the layer's collections is published once,
// so the chart's render thread sees the whole layout appear at once.
#include <cstddef>
#include <memory>
#include <vector>

#include "chart/survey_entities.h"

namespace planning {

struct LayoutEntities {
    std::vector<std::shared_ptr<chart::CDrawSurveyBasePLine>> polylines;
    std::vector<chart::SurveyLine> lines;
    std::vector<chart::SurveyArc> arcs;
    std::size_t Count() const { return polylines.size() + lines.size() + arcs.size(); }
};

// Appends the entities at the end of the layer's collections, one publication per collection.
void AppendLayout(chart::CLayer& layer, const LayoutEntities& entities);

} // namespace planning
