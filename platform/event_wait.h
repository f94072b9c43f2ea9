#pragma once
// A pause of the user-interface thread that does not stop the window.

namespace platform {

// Waits `ms` on the calling thread's event loop instead of sleeping: a user-interface thread that
// waits for a device's reply keeps painting and its ports keep delivering, while the crew's input
// waits until the pause is over (it is kept, and handled after).
void pauseOnEventLoop(int ms);

} // namespace platform
