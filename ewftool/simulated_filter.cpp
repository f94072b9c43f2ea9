/*
 * Keeps the last request as a single line in a state file, which both commands overwrite through
 * record() and status() reads back into its note; the commands do nothing else.
 */
#include "ewftool/simulated_filter.h"
#include "platform/file_error.h"

#include <cerrno>
#include <cstring>

#include "platform/text.h"

namespace ewftool {
namespace {

// Shared by record() and status(), which must agree on it.
constexpr const char* kRequestKey = "requested=";

} // namespace

SimulatedFilter::SimulatedFilter(std::filesystem::path stateFile) : m_stateFile(std::move(stateFile)) {}

FilterStatus SimulatedFilter::status()
{
    FilterStatus status;
    status.backend = "模拟";
    status.lowerRoot = "/";
    std::string state;
    platform::readFileBytes(m_stateFile, state);
    std::string request;
    // The prefix must stand at the start of the line, and the last match wins: "requested=enable"
    // yields "enable". Other lines are ignored, and without a match the note mentions no request.
    for (std::string_view line : platform::splitLines(state))
        if (line.rfind(kRequestKey, 0) == 0)
            request = std::string(line.substr(std::strlen(kRequestKey)));
    status.note = "没有安装 overlayroot：现在和重启后都没有任何写保护";
    if (!request.empty())
        status.note += "；最近的请求（仅作记录）：" + request;
    return status;
}

Outcome SimulatedFilter::record(const char* request, const std::string& message)
{
    // The whole file is replaced, so earlier requests do not pile up.
    if (!platform::replaceFile(m_stateFile, std::string(kRequestKey) + request + "\n"))
        return {false, "无法写入 " + m_stateFile.string() + "：" + platform::fileErrorText(errno)};
    return {true, message};
}

Outcome SimulatedFilter::enableOnNextBoot()
{
    return record("enable", "模拟：请求已记录，但没有 overlayroot，下次开机不会保护任何内容。");
}

Outcome SimulatedFilter::commitAndDisable()
{
    return record("commitanddisable", "模拟：没有要提交的改动，根目录直接写入磁盘。");
}

} // namespace ewftool
