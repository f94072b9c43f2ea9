// The fix feed: every listener gets each fix with its values, in subscription order, on the thread
// that owns the feed; a listener whose subscription went is never called again.
#include <gtest/gtest.h>

#include <QThread>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "devices/fix_feed.h"
#include "test_support.h"

using devices::FixFeed;
using devices::FixSubscription;

namespace {

OutGpsData fixNamed(const std::string& name, double x)
{
    OutGpsData fix;
    fix.strPointName = name;
    fix.dX = x;
    fix.arrSatellites[3] = {17, 45, 120, 38, 1, 0};
    fix.tmTime.hour = 9, fix.tmTime.minute = 30, fix.tmTime.seconds = 12.5;
    return fix;
}

// What one listener saw of one fix.
struct Seen {
    std::string listener;
    std::string point;
    double x;
    int satellite;
    double seconds;
    bool recorded;
    bool onOwnerThread;
    bool operator==(const Seen&) const = default;
};

struct Log {
    std::vector<Seen> seen;
    QThread* owner = QThread::currentThread();
    devices::FixListener as(std::string name)
    {
        return [this, name](const OutGpsData& fix, bool recorded) {
            seen.push_back({name, fix.strPointName, fix.dX, fix.arrSatellites[3].nNumber, fix.tmTime.seconds,
                            recorded, QThread::currentThread() == owner});
        };
    }
};

} // namespace

TEST(FixFeed, ListenersGetEachFixWithItsValuesInSubscriptionOrder)
{
    FixFeed feed;
    Log log;
    FixSubscription chart = feed.subscribe(log.as("chart"));
    FixSubscription panel = feed.subscribe(log.as("panel"));
    feed.publish(fixNamed("P1", 100.25), true);
    feed.publish(fixNamed("P2", 101.5), false);
    const std::vector<Seen> expected{
        {"chart", "P1", 100.25, 17, 12.5, true, true},
        {"panel", "P1", 100.25, 17, 12.5, true, true},
        {"chart", "P2", 101.5, 17, 12.5, false, true},
        {"panel", "P2", 101.5, 17, 12.5, false, true},
    };
    EXPECT_EQ(log.seen, expected);
}

// A listener that goes away, however it goes, is not called again; the others are.
TEST(FixFeed, AListenerThatWentIsNotCalled)
{
    struct Case {
        const char* what;
        // Runs inside the first listener's call of the first fix (may be empty).
        std::function<void(FixSubscription& first, FixSubscription& second, FixFeed& feed)> during;
        // Runs between the two fixes.
        std::function<void(FixSubscription& first, FixSubscription& second, FixFeed& feed)> between;
        std::vector<std::string> expected; // listener:point
    };
    const auto none = [](FixSubscription&, FixSubscription&, FixFeed&) {};
    const Case cases[] = {
        {"dropped before the fix", none,
         [](FixSubscription& first, FixSubscription&, FixFeed&) { first.reset(); },
         {"first:A", "second:A", "second:B"}},
        {"dropped by itself while called",
         [](FixSubscription& first, FixSubscription&, FixFeed&) { first.reset(); }, none,
         {"first:A", "second:A", "second:B"}},
        {"dropped by an earlier listener of the same fix",
         [](FixSubscription&, FixSubscription& second, FixFeed&) { second.reset(); }, none,
         {"first:A", "first:B"}},
        {"moved away and dropped", none,
         [](FixSubscription& first, FixSubscription&, FixFeed&) { FixSubscription(std::move(first)).reset(); },
         {"first:A", "second:A", "second:B"}},
        {"every listener cleared while called",
         [](FixSubscription&, FixSubscription&, FixFeed& feed) { feed.clear(); }, none, {"first:A"}},
    };
    for (const Case& c : cases) {
        FixFeed feed;
        std::vector<std::string> calls;
        FixSubscription first, second;
        bool duringDone = false;
        first = feed.subscribe([&](const OutGpsData& fix, bool) {
            calls.push_back("first:" + fix.strPointName);
            if (!duringDone) {
                duringDone = true;
                c.during(first, second, feed);
            }
        });
        second = feed.subscribe([&](const OutGpsData& fix, bool) { calls.push_back("second:" + fix.strPointName); });
        feed.publish(fixNamed("A", 1), false);
        c.between(first, second, feed);
        feed.publish(fixNamed("B", 2), false);
        EXPECT_EQ(calls, c.expected) << c.what;
    }
}

TEST(FixFeed, AListenerSubscribedDuringAFixStartsWithTheNext)
{
    FixFeed feed;
    Log log;
    FixSubscription late;
    FixSubscription first = feed.subscribe([&](const OutGpsData& fix, bool recorded) {
        log.as("first")(fix, recorded);
        if (!late.active())
            late = feed.subscribe(log.as("late"));
    });
    feed.publish(fixNamed("A", 1), false);
    feed.publish(fixNamed("B", 2), false);
    ASSERT_EQ(log.seen.size(), 3u);
    EXPECT_EQ(log.seen[0].listener + log.seen[0].point, "firstA");
    EXPECT_EQ(log.seen[1].listener + log.seen[1].point, "firstB");
    EXPECT_EQ(log.seen[2].listener + log.seen[2].point, "lateB");
}

TEST(FixFeed, ASubscriptionMayOutliveItsFeed)
{
    FixSubscription kept;
    {
        FixFeed feed;
        kept = feed.subscribe([](const OutGpsData&, bool) {});
        EXPECT_TRUE(kept.active());
    }
    EXPECT_FALSE(kept.active());
    kept.reset(); // nothing to remove: no crash, no access to the gone feed
}

// A fix published from a worker thread reaches the listeners on the feed's thread, as it was when
// published, in publishing order; one whose subscription goes before the delivery is not called.
TEST(FixFeed, FixesFromAnotherThreadArriveOnTheFeedsThreadInOrder)
{
    FixFeed feed;
    Log log;
    FixSubscription chart = feed.subscribe(log.as("chart"));
    std::optional<FixSubscription> gone{feed.subscribe(log.as("gone"))};
    std::thread worker([&feed] {
        OutGpsData fix = fixNamed("W1", 1.5);
        feed.publish(fix, true);
        fix = fixNamed("W2", 2.5); // the worker's record changes at once; the queued copy does not
        feed.publish(fix, false);
    });
    worker.join();
    EXPECT_TRUE(log.seen.empty()) << "nothing runs on the worker";
    gone.reset();
    ASSERT_TRUE(testsupport::waitFor([&] { return log.seen.size() >= 2; }));
    const std::vector<Seen> expected{
        {"chart", "W1", 1.5, 17, 12.5, true, true},
        {"chart", "W2", 2.5, 17, 12.5, false, true},
    };
    EXPECT_EQ(log.seen, expected);
}
