#include "ewftool/write_filter.h"

#include <cstdio>

#include "ewftool/boot_setting.h"
#include "ewftool/overlay_root.h"
#include "ewftool/simulated_filter.h"
#include "platform/paths.h"

namespace ewftool {
namespace {

constexpr const char* kSimulationStateFile = "ewfmgr-simulation.state";

std::string row(const char* label, const std::string& value)
{
    char head[32];
    std::snprintf(head, sizeof head, "  %-16s", label);
    return head + value + "\n";
}

const char* stateWord(bool on) { return on ? "ENABLED" : "DISABLED"; }

} // namespace

std::unique_ptr<WriteFilter> makeWriteFilter(const FilterPaths& paths)
{
    // Only a system with overlayroot installed has the protection; an overlay root alone (a
    // container, a live system) is somebody else's and is never reported or committed.
    std::error_code ec;
    if (std::filesystem::exists(paths.root / kOverlayrootConf, ec))
        return std::make_unique<OverlayRootFilter>(paths);
    const std::filesystem::path state = paths.simulationState.empty()
                                             ? platform::paths::configDir() / kSimulationStateFile
                                             : paths.simulationState;
    return std::make_unique<SimulatedFilter>(state);
}

std::string formatSize(std::uint64_t bytes)
{
    if (bytes < 1024)
        return std::to_string(bytes) + " bytes";
    char text[32];
    const double kib = double(bytes) / 1024.0;
    if (kib < 1024.0)
        std::snprintf(text, sizeof text, "%.1f KiB", kib);
    else
        std::snprintf(text, sizeof text, "%.1f MiB", kib / 1024.0);
    return text;
}

std::string formatStatus(const FilterStatus& status)
{
    std::string out = "Protected volume c: (the root file system, " + status.backend + ")\n";
    out += row("State", stateWord(status.protectedNow));
    if (status.protectedNow) {
        out += row("Lower root", status.lowerRoot.string() + (status.lowerReadOnly ? " (read-only)" : " (writable)"));
        out += row("Upper layer", status.upperDir.string());
        std::string changes = std::to_string(status.changes.entries) + " entries, " + formatSize(status.changes.bytes);
        if (!status.changes.complete)
            changes += " or more (part of the layer is unreadable)";
        out += row("Changes", changes + " in the upper layer; what is not committed is lost at restart");
    }
    std::string next = stateWord(status.protectNextBoot);
    if (!status.nextBootValue.empty())
        next += " (overlayroot=\"" + status.nextBootValue + "\")";
    out += row("Next boot", next);
    if (!status.note.empty())
        out += row("Note", status.note);
    return out;
}

} // namespace ewftool
