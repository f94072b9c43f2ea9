/*
 * Moves the instruments' port numbers and use flags between the project settings and the dialog's
 * texts, driven by one table of member pointers. PortAssignmentOf fills the dialog, RefusedPortRow
 * finds a text that cannot be stored, and StorePortAssignment writes the rest of the way back.
 * SavePorts and RestorePorts carry the raw numbers around the dialog for a cancel.
 */
#include "acquisition/port_assignment.h"

#include "devices/port_list.h"

#include <cstdio>

namespace acquisition {

namespace {

using project::ProjectSettings;

struct RowKeys {
    int ProjectSettings::*port;
    int ProjectSettings::*use; // null: no use flag
};
// The rows must stand in the order of PortRow, because the enum value is the index into this
// table.
constexpr RowKeys kRows[kPortRows] = {
    {&ProjectSettings::nGps1Port, nullptr},
    {&ProjectSettings::nGps2Port, &ProjectSettings::nGPS2Use},
    {&ProjectSettings::nSounderPort, &ProjectSettings::nSounderUse},
    {&ProjectSettings::nCompassPort, &ProjectSettings::nCompassUse},
    {&ProjectSettings::nFixboxPort, &ProjectSettings::nFixboxUse},
    {&ProjectSettings::nHeightPort, &ProjectSettings::nSlopeUse},
    {&ProjectSettings::nMiniLPSPort, &ProjectSettings::nMiniLPSUse},
};

std::string comText(int port)
{
    char text[32];
    std::snprintf(text, sizeof text, "COM%d", port);
    return text;
}

} // namespace

std::optional<int> PortNumberFromFourth(const std::string& text)
{
    return text == kInternalPort ? 0 : ReadPortNumber(text);
}

std::optional<PortRow> RefusedPortRow(const PortAssignment& a)
{
    for (int i = 0; i < kPortRows; ++i)
        if (!PortNumberFromFourth(a.texts[i]))
            return PortRow(i);
    return std::nullopt;
}

PortAssignment PortAssignmentOf(const ProjectSettings& s)
{
    PortAssignment a;
    for (int i = 0; i < kPortRows; ++i)
        RefreshPortRow(s, PortRow(i), a);
    return a;
}

void RefreshPortRow(const ProjectSettings& s, PortRow row, PortAssignment& a)
{
    const RowKeys& k = kRows[int(row)];
    // The sounder shows the internal text whatever number is stored, so storing that text back
    // sets its port to 0.
    a.texts[int(row)] = row == PortRow::Sounder ? kInternalPort : comText(s.*k.port);
    a.use[int(row)] = k.use ? s.*k.use : 1;
}

void StorePortAssignment(ProjectSettings& s, const PortAssignment& a)
{
    for (int i = 0; i < kPortRows; ++i) {
        // A text that names no port leaves the stored number as it was.
        s.*kRows[i].port = PortNumberFromFourth(a.texts[i]).value_or(s.*kRows[i].port);
        if (kRows[i].use)
            s.*kRows[i].use = a.use[i];
    }
}

SavedPorts SavePorts(const ProjectSettings& s)
{
    SavedPorts saved;
    for (int i = 0; i < kPortRows; ++i) {
        saved.ports[i] = s.*kRows[i].port;
        // A row without a flag saves 0, which RestorePorts skips by the same null test.
        saved.use[i] = kRows[i].use ? s.*kRows[i].use : 0;
    }
    return saved;
}

void RestorePorts(ProjectSettings& s, const SavedPorts& saved)
{
    for (int i = 0; i < kPortRows; ++i) {
        s.*kRows[i].port = saved.ports[i];
        if (kRows[i].use)
            s.*kRows[i].use = saved.use[i];
    }
}

} // namespace acquisition
