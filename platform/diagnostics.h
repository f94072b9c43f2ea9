#pragma once
// Warnings of the platform layer (a setting a device cannot take, a port that cannot be read).
// They go to standard error until a program routes them to its own message log.
#include <functional>
#include <string>

namespace platform {

using WarningSink = std::function<void(const std::string& utf8)>;

// Installs the sink; an empty function goes back to standard error. Returns the previous sink.
WarningSink setWarningSink(WarningSink sink);
void warn(const std::string& utf8);

} // namespace platform
