#pragma once
// The port assignment ("端口分配"): the port and use flag of every instrument in one place. The
// dialog shows each port as "COM%d" (the sounder's always as the internal link to the echo-sounder
// program) and gives back list texts, whose number starts at their fourth character.
#include "project/project_settings.h"

#include <array>
#include <optional>
#include <string>

namespace acquisition {

enum class PortRow { Gps1, Gps2, Sounder, Compass, Fixbox, Slope, Pressure };
inline constexpr int kPortRows = 7;
inline constexpr const char* kInternalPort = "内部端口";

struct PortAssignment {
    std::array<std::string, kPortRows> texts;
    std::array<int, kPortRows> use{}; // GPS1 has none: it is always in use
};

// The number of a list text, read whole as the instrument sheets read theirs (devices'
// ReadPortNumber): "COM12" and "COM12 (/dev/ttyUSB3)" give 12, "内部端口" and an empty text 0;
// nullopt for a text that names no port.
std::optional<int> PortNumberFromFourth(const std::string& text);
// The first row whose text names no port, or nullopt when every row names one; such a row is
// refused before anything is stored.
std::optional<PortRow> RefusedPortRow(const PortAssignment& assignment);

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
