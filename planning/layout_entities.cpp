/*
 * Hands a finished layout to a chart layer, one Modify per kind of entity, skipping empty kinds so
 * their collections are not republished.
 */
#include "planning/layout_entities.h"

namespace planning {

void AppendLayout(chart::CLayer& layer, const LayoutEntities& entities)
{
    if (!entities.polylines.empty())
        layer.m_plines.m_plines.Modify([&](auto& items) {
            // Copies the pointers, so layer and layout share the polyline objects.
            for (const auto& p : entities.polylines)
                items.push_back(p);
        });
    if (!entities.lines.empty())
        layer.m_lines.m_lines.Modify(
            [&](auto& items) { items.insert(items.end(), entities.lines.begin(), entities.lines.end()); });
    if (!entities.arcs.empty())
        layer.m_arcs.m_arcs.Modify([&](auto& items) { items.insert(items.end(), entities.arcs.begin(), entities.arcs.end()); });
}

} // namespace planning
