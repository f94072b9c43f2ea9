#pragma once
// The window-message layer: how the programs' windows, ports and threads talk to each other.
//
// A receiver (a frame, view, panel or dialog) implements one onMessage(msg, wParam, lParam) and is
// known to others by its handle. A handle outlives its receiver: a message to a receiver that is
// gone is dropped, never delivered to freed memory.
//
// sendMessage is synchronous. From the receiver's own thread it is a plain call; from any other
// thread the call is queued to the receiver's thread (its Qt event loop) and the sender waits for
// the result. A sender that must be able to stop while it waits (a serial watcher thread that the
// user-interface thread is closing) passes a SendCanceller: cancelling releases a waiting send at
// once, and the queued call is then skipped, so a pointer in wParam never outlives the sender.
//
// postMessage queues the message for the receiver's thread and returns at once.
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QObject;

namespace platform {

using UINT = unsigned int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// A window handle: the identity of a receiver. The null handle names nobody.
struct HWND {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(HWND, HWND) = default;
};

class MessageReceiver {
public:
    // Registers the receiver; its messages are handled on the thread that constructs it.
    MessageReceiver();
    virtual ~MessageReceiver();
    MessageReceiver(const MessageReceiver&) = delete;
    MessageReceiver& operator=(const MessageReceiver&) = delete;

    HWND hwnd() const { return m_hwnd; }

    virtual LRESULT onMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;

protected:
    // Stops deliveries before the receiver is torn down; a derived destructor that may still run the
    // event loop calls it first. Safe to call more than once.
    void unregisterReceiver();

private:
    HWND m_hwnd;
    std::unique_ptr<QObject> m_dispatcher;
};

// Releases a sender that waits in sendMessage, and refuses its later sends.
class SendCanceller {
public:
    enum class Outcome {
        NothingPending,      // no send was waiting
        Released,            // a waiting send was released; its call will not run
        RunningHere,         // the call is running on the calling thread (a handler that closes its
                             // own source): it finishes normally, the sender stops after it
        RunningElsewhere,    // the call runs on another thread and finishes normally
    };

    // Cancels the send in progress, if any, and every later one until reset().
    Outcome cancel();
    void reset();
    bool cancelled() const;

    struct Call; // one synchronous send across threads (implementation detail)

private:
    friend LRESULT sendMessage(HWND, UINT, WPARAM, LPARAM, SendCanceller*);
    mutable std::mutex m_mutex;
    std::shared_ptr<Call> m_current;
    bool m_cancelled = false;
};

// Synchronous send; 0 when the receiver is gone or the send was cancelled.
LRESULT sendMessage(HWND to, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0,
                    SendCanceller* canceller = nullptr);
inline LRESULT sendMessage(const MessageReceiver* to, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return to ? sendMessage(to->hwnd(), msg, wParam, lParam) : 0;
}

// Queued send; false when the receiver is gone.
bool postMessage(HWND to, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

// Whether a receiver with this handle exists.
bool isWindow(HWND hwnd);

// A subscriber list: windows that want one kind of notification, in the order they subscribed.
class ReceiverList {
public:
    void add(HWND hwnd) { m_list.push_back(hwnd); }
    // Removes every occurrence.
    void remove(HWND hwnd);
    bool contains(HWND hwnd) const;
    const std::vector<HWND>& items() const { return m_list; }
    // Sends the message to each subscriber in order.
    void sendToAll(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;

private:
    std::vector<HWND> m_list;
};

} // namespace platform
