#include "ewftool/simulated_filter.h"

#include <cerrno>
#include <cstring>

#include "platform/text.h"

namespace ewftool {
namespace {

constexpr const char* kRequestKey = "requested=";

} // namespace

SimulatedFilter::SimulatedFilter(std::filesystem::path stateFile) : m_stateFile(std::move(stateFile)) {}

FilterStatus SimulatedFilter::status()
{
    FilterStatus status;
    status.backend = "simulation";
    status.lowerRoot = "/";
    std::string state;
    platform::readFileBytes(m_stateFile, state);
    std::string request;
    for (std::string_view line : platform::splitLines(state))
        if (line.rfind(kRequestKey, 0) == 0)
            request = std::string(line.substr(std::strlen(kRequestKey)));
    status.note = "overlayroot is not installed: nothing is protected, now or after a restart";
    if (!request.empty())
        status.note += "; last request (recorded only): " + request;
    return status;
}

Outcome SimulatedFilter::record(const char* request, const std::string& message)
{
    if (!platform::replaceFile(m_stateFile, std::string(kRequestKey) + request + "\n"))
        return {false, "cannot write " + m_stateFile.string() + ": " + std::strerror(errno)};
    return {true, message};
}

Outcome SimulatedFilter::enableOnNextBoot()
{
    return record("enable", "Simulation: the request is recorded, but without overlayroot the next boot protects nothing.");
}

Outcome SimulatedFilter::commitAndDisable()
{
    return record("commitanddisable", "Simulation: nothing to commit, the root writes to the disk directly.");
}

} // namespace ewftool
