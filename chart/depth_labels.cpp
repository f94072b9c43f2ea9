/*
 * Builds one label from each usable channel record: the store hands the record to a callback,
 * which filters it, formats the depth and asks the layout for the colour of its channel id.
 * Skipped records leave no gap, so a label's index is not a record index.
 */
#include "chart/depth_labels.h"

#include <cmath>
#include <cstdio>

namespace chart {

std::vector<DepthLabel> ChannelDepthLabels(const devices::MultiChnDataManager& store,
                                           const project::MultiChnConfig& layout)
{
    std::vector<DepthLabel> labels;
    for (int i = 0, n = store.GetRecordCount(); i < n; ++i)
        store.ReadRecordAt(i, [&](const devices::MultiChnRecord& r) {
            // A channel switched off, or one whose values are not numbers, shows nothing.
            if (!r.enabled || !std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.depth))
                return;
            // A depth too long for the buffer is cut, not written past its end.
            char text[32];
            std::snprintf(text, sizeof text, "%.2f", r.depth);
            labels.push_back({r.x, r.y, text, layout.ChannelColor(r.ChnID)});
        });
    return labels;
}

} // namespace chart
