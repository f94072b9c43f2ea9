#pragma once
// Names of survey points, made from the naming mode of the storage settings and a running counter.
#include <string>

#include "project/project_settings.h"

namespace project {

// What the naming needs besides the settings: the latest depth from the echo sounder and whether
// one has arrived.
struct PointNameDepth {
    double m_dCurrentDepth = 0.0;
    bool m_bDepthReceived = false;
};

// The next name for the counter (which holds the points named so far) and advances it:
// mode 0, 1 and any unknown mode: counter + 1; mode 2: the first four bytes of the record-file
// stem, the line number and counter + 1 as "%s%d-%d"; mode 3: the current depth "%.2f", or "0"
// while no depth is at hand.
std::string MakePointName(const ProjectSettings& settings, const PointNameDepth& depth, int mode, int& counter);

} // namespace project
