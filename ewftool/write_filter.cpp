/*
 * Picks the write filter for this machine and turns a filter's status into the report text. The
 * choice rests on one file under the configured root: if it is there the overlay filter is built,
 * otherwise the simulation. The report side keeps no state: it formats the FilterStatus it is
 * given, padding labels by display width so the values line up.
 */
#include "ewftool/write_filter.h"

#include <cstdio>

#include "ewftool/boot_setting.h"
#include "ewftool/overlay_root.h"
#include "ewftool/simulated_filter.h"
#include "platform/paths.h"

namespace ewftool {
namespace {

constexpr const char* kSimulationStateFile = "ewfmgr-simulation.state";

// Columns a label takes in a fixed-pitch font: a Chinese character (three UTF-8 bytes) takes two.
std::size_t columns(std::string_view text)
{
    std::size_t n = 0;
    // Continuation bytes (10xxxxxx) add nothing, so only lead bytes count: "上层" is six bytes but 4
    // columns.
    for (unsigned char c : text)
        n += (c & 0xC0) == 0x80 ? 0 : c >= 0xE0 ? 2 : 1;
    return n;
}

constexpr std::size_t kLabelColumns = 12;

std::string row(std::string_view label, const std::string& value)
{
    // "上层" gets 8 spaces; a label of 12 columns or more still gets one, which also keeps the
    // unsigned subtraction from wrapping.
    const std::size_t width = columns(label);
    return "  " + std::string(label) + std::string(width < kLabelColumns ? kLabelColumns - width : 1, ' ') + value + "\n";
}

const char* stateWord(bool on) { return on ? "已打开" : "已关闭"; }

} // namespace

std::unique_ptr<WriteFilter> makeWriteFilter(const FilterPaths& paths)
{
    // Only a system with overlayroot installed has the protection; an overlay root alone (a
    // container, a live system) is somebody else's and is never reported or committed.
    std::error_code ec;
    // With the error code, a failed lookup counts as absent and leads to the simulation instead of
    // throwing.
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
        return std::to_string(bytes) + " 字节";
    char text[32];
    // 1536 bytes give "1.5 KiB"; 5242880 bytes are 5120 KiB and so give "5.0 MiB".
    const double kib = double(bytes) / 1024.0;
    if (kib < 1024.0)
        std::snprintf(text, sizeof text, "%.1f KiB", kib);
    else
        std::snprintf(text, sizeof text, "%.1f MiB", kib / 1024.0);
    return text;
}

std::string formatStatus(const FilterStatus& status)
{
    std::string out = "受保护的卷 c:（根文件系统，" + status.backend + "）\n";
    out += row("写保护", stateWord(status.protectedNow));
    // The layer paths and change counts are read only while protection is on.
    if (status.protectedNow) {
        out += row("下层根目录", status.lowerRoot.string() + (status.lowerReadOnly ? "（只读）" : "（可写）"));
        out += row("上层", status.upperDir.string());
        std::string changes = std::to_string(status.changes.entries) + " 项，" + formatSize(status.changes.bytes);
        // An incomplete count is a lower bound, and the row says so.
        if (!status.changes.complete)
            changes += "或更多（上层有部分内容无法读取）";
        out += row("改动", "上层中有 " + changes + "；未提交的改动重启后丢失");
    }
    std::string next = stateWord(status.protectNextBoot);
    if (!status.nextBootValue.empty())
        next += "（overlayroot=\"" + status.nextBootValue + "\"）";
    out += row("下次开机", next);
    if (!status.note.empty())
        out += row("说明", status.note);
    return out;
}

} // namespace ewftool
