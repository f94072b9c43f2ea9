#pragma once
// Restarting the computer, through the system's reboot command. Tests replace it through a hook,
// so that no test run can ever restart the machine it runs on.
#include <functional>
#include <string>

namespace platform {

struct RebootResult {
    bool started = false;
    // What the system said when it refused (UTF-8); empty when the restart began.
    std::string message;
};

// Asks the system to restart now. A refusal (no right to restart, no service manager) comes back
// as started == false with the system's words.
RebootResult rebootSystem();

// Replacement for tests; an empty function goes back to the system. Returns the previous hook.
using RebootHook = std::function<RebootResult()>;
RebootHook setRebootHook(RebootHook hook);

} // namespace platform
