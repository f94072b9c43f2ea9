/*
 * Resolves the settings folder, default or overridden, under a mutex, and rounds doubles to
 * integers.
 */
#include "sounder/program_folder.h"

#include <cmath>
#include <mutex>

#include "platform/paths.h"

namespace sounder {
namespace {
std::mutex g_mutex;
std::filesystem::path g_folder;
} // namespace

std::filesystem::path GetProgramFolder()
{
    std::lock_guard lock(g_mutex);
    std::filesystem::path folder = g_folder.empty() ? platform::paths::configDir() / "fathomix" : g_folder;
    // Takes a creation failure without throwing; the path is returned regardless.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

void SetProgramFolder(const std::filesystem::path& folder)
{
    std::lock_guard lock(g_mutex);
    g_folder = folder;
}

int RoundHalfAway(double value)
{
    // The cast truncates towards zero: -2.4 becomes -2.9, then -2.
    return static_cast<int>(value + std::copysign(0.5, value));
}

} // namespace sounder
