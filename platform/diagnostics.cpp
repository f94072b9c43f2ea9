/*
 * Keeps one process-wide sink behind a mutex; warn copies it under the lock and calls the copy
 * unlocked, so a sink may itself warn or be replaced.
 */
#include "platform/diagnostics.h"

#include <cstdio>
#include <mutex>

namespace platform {
namespace {
std::mutex g_mutex;
WarningSink g_sink;
} // namespace

WarningSink setWarningSink(WarningSink sink)
{
    std::lock_guard lock(g_mutex);
    std::swap(g_sink, sink);
    return sink;
}

void warn(const std::string& utf8)
{
    WarningSink sink;
    {
        std::lock_guard lock(g_mutex);
        sink = g_sink;
    }
    if (sink)
        sink(utf8);
    else
        std::fprintf(stderr, "%s\n", utf8.c_str());
}

} // namespace platform
