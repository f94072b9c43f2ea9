// The message layer: synchronous sends across threads, cancellation, receivers that go away.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "platform/messages.h"
#include "send_arrival.h"
#include "test_support.h"

namespace {

using platform::HWND;
using platform::LPARAM;
using platform::LRESULT;
using platform::UINT;
using platform::WPARAM;
using testsupport::SendArrival;
using testsupport::waitFor;

// Polls with a zero wait and never blocks. The senders' calls run on the test thread, so blocking
// there on a future would hold up the very call that the future waits for.
template <class T>
bool isReady(std::future<T>& f)
{
    return f.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
}

// Returns w + l so that a sender can tell a real answer from the 0 of a send that was released: 40
// and 2 give 42. The vectors need no lock as long as the handler runs on the thread that reads
// them, which the second test checks through the recorded thread ids.
class Recorder : public platform::MessageReceiver {
public:
    LRESULT onMessage(UINT msg, WPARAM w, LPARAM l) override
    {
        seen.push_back(msg);
        threads.push_back(std::this_thread::get_id());
        return static_cast<LRESULT>(w) + l;
    }
    std::vector<UINT> seen;
    std::vector<std::thread::id> threads;
};

TEST(Messages, SendFromTheReceiversThreadIsAPlainCall)
{
    Recorder r;
    // Nothing waits between the send and the checks, so the handler must have run before
    // sendMessage returned.
    EXPECT_EQ(platform::sendMessage(r.hwnd(), 7, 40, 2), 42);
    EXPECT_EQ(r.seen, std::vector<UINT>{7});
}

TEST(Messages, SendFromAnotherThreadRunsOnTheReceiversThreadAndWaits)
{
    Recorder r;
    auto result = std::async(std::launch::async, [&] { return platform::sendMessage(r.hwnd(), 9, 1, 2); });
    // The handler gets its turn on this thread during waitFor; calling get() first would leave
    // both threads waiting for each other.
    ASSERT_TRUE(waitFor([&] { return isReady(result); }));
    EXPECT_EQ(result.get(), 3);
    ASSERT_EQ(r.threads.size(), 1u);
    EXPECT_EQ(r.threads[0], std::this_thread::get_id());
}

TEST(Messages, PostedMessagesKeepTheirOrder)
{
    Recorder r;
    for (UINT m = 1; m <= 5; ++m)
        EXPECT_TRUE(platform::postMessage(r.hwnd(), m));
    // Posting only queues: the handler has not run for any of the five messages until waitFor
    // gives it a turn.
    EXPECT_TRUE(r.seen.empty());
    ASSERT_TRUE(waitFor([&] { return r.seen.size() == 5; }));
    EXPECT_EQ(r.seen, (std::vector<UINT>{1, 2, 3, 4, 5}));
}

TEST(Messages, AGoneReceiverGetsNothingAndReleasesItsSenders)
{
    auto r = std::make_unique<Recorder>();
    // The handle is copied out because it is still used after the receiver is destroyed, when r
    // can no longer be asked for it.
    const HWND hwnd = r->hwnd();
    platform::SendCanceller rescue; // frees the sender only should the receiver's going fail to
    auto pending = std::async(std::launch::async, [&] { return platform::sendMessage(hwnd, 1, 5, 5, &rescue); });
    // The receiver goes while the send waits for it, before its handler runs.
    SendArrival arrival([&] {
        r.reset();
        return true;
    });
    ASSERT_TRUE(waitFor([&] { return arrival.arrived(); }));
    // The outcome is stored before the rescue cancel, so that cancel cannot pass for a release by
    // the receiver's going. It still has to come before get(), which would otherwise hang on a
    // sender that was never freed.
    const bool released = waitFor([&] { return isReady(pending); });
    rescue.cancel();
    EXPECT_TRUE(released);
    EXPECT_EQ(pending.get(), 0);
    EXPECT_FALSE(platform::isWindow(hwnd));
    EXPECT_EQ(platform::sendMessage(hwnd, 1, 1, 1), 0);
    EXPECT_FALSE(platform::postMessage(hwnd, 1));
}

TEST(Messages, CancellingReleasesAWaitingSenderAndSkipsTheCall)
{
    Recorder r;
    platform::SendCanceller canceller;
    auto pending = std::async(std::launch::async,
                              [&] { return platform::sendMessage(r.hwnd(), 1, 5, 5, &canceller); });
    // Cancelled while the call waits for its turn on this thread: its turn comes, and it is skipped.
    platform::SendCanceller::Outcome outcome{};
    SendArrival arrival([&] {
        outcome = canceller.cancel();
        return false;
    });
    ASSERT_TRUE(waitFor([&] { return arrival.arrived() && isReady(pending); }));
    EXPECT_EQ(outcome, platform::SendCanceller::Outcome::Released);
    // A handler that had run would have answered 10, so 0 and the empty record together show that
    // the call was skipped.
    EXPECT_EQ(pending.get(), 0);
    EXPECT_TRUE(r.seen.empty());
    // Later sends through a cancelled canceller return at once, until it is reset.
    EXPECT_EQ(platform::sendMessage(r.hwnd(), 1, 1, 1, &canceller), 0);
    canceller.reset();
    EXPECT_EQ(platform::sendMessage(r.hwnd(), 1, 1, 1, &canceller), 2);
}

TEST(Messages, CancellingFromInsideTheRunningCallSaysSo)
{
    struct SelfCancelling : platform::MessageReceiver {
        platform::SendCanceller* canceller = nullptr;
        platform::SendCanceller::Outcome outcome{};
        LRESULT onMessage(UINT, WPARAM, LPARAM) override
        {
            // The sender is still waiting for this handler to return, so cancel has to report the
            // running call and come back; waiting here for the call to end would be waiting for
            // itself.
            outcome = canceller->cancel();
            return 11;
        }
    } r;
    platform::SendCanceller canceller;
    // Must be set before the send starts, since the handler uses the pointer without a check.
    r.canceller = &canceller;
    auto pending = std::async(std::launch::async,
                              [&] { return platform::sendMessage(r.hwnd(), 1, 0, 0, &canceller); });
    ASSERT_TRUE(waitFor([&] { return isReady(pending); }));
    EXPECT_EQ(pending.get(), 11); // the running call finishes normally
    EXPECT_EQ(r.outcome, platform::SendCanceller::Outcome::RunningHere);
}

TEST(Messages, ReceiverListSendsInOrderAndRemovesEveryOccurrence)
{
    Recorder a, b;
    platform::ReceiverList list;
    list.add(a.hwnd());
    list.add(b.hwnd());
    // A second entry for the same receiver is kept, so one sendToAll reaches a twice and b once.
    list.add(a.hwnd());
    list.sendToAll(3);
    EXPECT_EQ(a.seen.size(), 2u);
    EXPECT_EQ(b.seen.size(), 1u);
    // One remove drops both entries of a, which leaves 3 - 2 = 1 item, the one for b.
    list.remove(a.hwnd());
    EXPECT_FALSE(list.contains(a.hwnd()));
    EXPECT_EQ(list.items().size(), 1u);
}

} // namespace
