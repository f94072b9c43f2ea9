#pragma once
// The depths the chart shows at the vessel while a multi-channel sounder delivers: one label per
// enabled channel of the store, at the channel's transducer position, in the channel's colour.
//
// Threads: reads the store under its own lock; any thread (the chart view calls it on the
// user-interface thread when it asks for a frame, so frames get a copy).
#include <vector>

#include "chart/chart_frame.h"
#include "devices/multichn_data_manager.h"
#include "project/multichn_config.h"

namespace chart {

// "%.2f" of each channel's latest depth, in the store's order.
std::vector<DepthLabel> ChannelDepthLabels(const devices::MultiChnDataManager& store,
                                           const project::MultiChnConfig& layout);

} // namespace chart
