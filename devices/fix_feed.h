#pragma once
// FixFeed: hands each processed position fix to the windows that follow it, as a typed call with
// the fix record itself; nothing travels as an address in a message parameter.
//
// Threads: a feed belongs to the thread that constructs it (the user-interface thread) and calls
// its listeners only there. publish() on that thread calls every listener at once, in the order
// they subscribed, with the publisher's own record: valid only during the call, so a listener copies
// what it keeps. publish() from any other thread copies the fix and queues the calls to the feed's
// thread, where they run in publishing order. subscribe(), clear() and dropping a subscription
// happen on the feed's thread. The publisher must not outlive the feed.
//
// Ownership: the feed owns its listeners; each listener is tied to the FixSubscription that
// subscribe() returns, which its subscriber keeps. Dropping the subscription (with the window that
// holds it) removes the listener: it is not called again, not even by a publish in progress. A
// subscription may outlive its feed (a panel destroyed after the frame that owns the feed); it then
// does nothing. A listener subscribed during a publish is first called with the next fix.
//
// Steady state: publishing on the feed's thread allocates nothing; only subscribing does.
#include <cstdint>
#include <functional>
#include <memory>

#include "devices/out_gps_data.h"

namespace devices {

// One fix: the record, and whether it was recorded as a survey point.
using FixListener = std::function<void(const OutGpsData& fix, bool recorded)>;

namespace detail {
struct FixFeedState;
}

class FixSubscription {
public:
    FixSubscription() = default;
    ~FixSubscription() { reset(); }
    FixSubscription(FixSubscription&& other) noexcept;
    FixSubscription& operator=(FixSubscription&& other) noexcept;
    FixSubscription(const FixSubscription&) = delete;
    FixSubscription& operator=(const FixSubscription&) = delete;

    // The listener is removed; it is not called again.
    void reset();
    // The listener is still subscribed to a feed that exists.
    bool active() const;

private:
    friend class FixFeed;
    FixSubscription(std::weak_ptr<detail::FixFeedState> feed, std::uint64_t id) : m_feed(std::move(feed)), m_id(id) {}
    std::weak_ptr<detail::FixFeedState> m_feed;
    std::uint64_t m_id = 0;
};

class FixFeed {
public:
    FixFeed();
    ~FixFeed();
    FixFeed(const FixFeed&) = delete;
    FixFeed& operator=(const FixFeed&) = delete;

    [[nodiscard]] FixSubscription subscribe(FixListener listener);
    // Every listener is removed; their subscriptions then do nothing.
    void clear();
    bool empty() const;
    void publish(const OutGpsData& fix, bool recorded) const;

private:
    std::shared_ptr<detail::FixFeedState> m_state;
};

} // namespace devices
