#pragma once
// The port assignment ("端口分配"): the port and use flag of every instrument in one place. The
// dialog shows each port as "COM%d" (the sounder's always as the internal link to the echo-sounder
// program) and gives back list texts, whose number starts at their fourth character.
#include "project/project_settings.h"

#include <array>
#include <string>

namespace acquisition {

enum class PortRow { Gps1, Gps2, Sounder, Compass, Fixbox, Slope, Pressure };
inline constexpr int kPortRows = 7;
inline constexpr const char* kInternalPort = "内部端口";

struct PortAssignment {
    std::array<std::string, kPortRows> texts;
    std::array<int, kPortRows> use{}; // GPS1 has none: it is always in use
};

// The number of a list text from its fourth character on: "COM12" and "COM12 (/dev/ttyUSB3)" give
// 12; a shorter text, or one with no number there ("内部端口"), gives 0.
int PortNumberFromFourth(const std::string& text);

PortAssignment PortAssignmentOf(const project::ProjectSettings& settings);
// Ports from the texts and the use flags (GPS1's stays).
void StorePortAssignment(project::ProjectSettings& settings, const PortAssignment& assignment);
// The row as the settings hold it now (after the row's own settings ran): text and use flag.
void RefreshPortRow(const project::ProjectSettings& settings, PortRow row, PortAssignment& assignment);

// The ports and use flags of the moment the dialog opened, put back when it is cancelled.
struct SavedPorts {
    std::array<int, kPortRows> ports{};
    std::array<int, kPortRows> use{};
};
SavedPorts SavePorts(const project::ProjectSettings& settings);
void RestorePorts(project::ProjectSettings& settings, const SavedPorts& saved);

} // namespace acquisition
