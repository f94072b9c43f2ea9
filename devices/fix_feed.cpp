#include "devices/fix_feed.h"

#include <QObject>
#include <QThread>
#include <algorithm>
#include <utility>
#include <vector>

namespace devices {

namespace detail {

struct FixFeedState {
    struct Slot {
        std::uint64_t id;
        FixListener listener;
        bool removed = false;
    };
    // Each slot on the heap: a listener that subscribes another one while it runs must not move the
    // one that is running.
    std::vector<std::unique_ptr<Slot>> entries;
    std::uint64_t nextId = 1;
    int publishing = 0;
    // The feed's thread: queued deliveries run there.
    QObject context;

    void deliver(const OutGpsData& fix, bool recorded)
    {
        const std::size_t count = entries.size();
        ++publishing;
        for (std::size_t i = 0; i < count; ++i) {
            Slot& slot = *entries[i];
            if (!slot.removed)
                slot.listener(fix, recorded);
        }
        if (--publishing == 0)
            std::erase_if(entries, [](const std::unique_ptr<Slot>& s) { return s->removed; });
    }

    // A listener removed while a publish runs may be the one running: it is only marked, and goes
    // when the publish ends.
    void remove(std::uint64_t id)
    {
        auto it = std::find_if(entries.begin(), entries.end(), [id](const std::unique_ptr<Slot>& s) { return s->id == id; });
        if (it == entries.end())
            return;
        if (publishing)
            (*it)->removed = true;
        else
            entries.erase(it);
    }
};

} // namespace detail

FixSubscription::FixSubscription(FixSubscription&& other) noexcept
    : m_feed(std::move(other.m_feed)), m_id(std::exchange(other.m_id, 0))
{
    other.m_feed.reset();
}

FixSubscription& FixSubscription::operator=(FixSubscription&& other) noexcept
{
    if (this != &other) {
        reset();
        m_feed = std::move(other.m_feed);
        other.m_feed.reset();
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void FixSubscription::reset()
{
    if (auto feed = m_feed.lock())
        feed->remove(m_id);
    m_feed.reset();
    m_id = 0;
}

bool FixSubscription::active() const
{
    const auto feed = m_feed.lock();
    return feed && std::any_of(feed->entries.begin(), feed->entries.end(), [this](const auto& s) {
               return s->id == m_id && !s->removed;
           });
}

FixFeed::FixFeed() : m_state(std::make_shared<detail::FixFeedState>()) {}

FixFeed::~FixFeed() = default;

FixSubscription FixFeed::subscribe(FixListener listener)
{
    const std::uint64_t id = m_state->nextId++;
    m_state->entries.push_back(std::make_unique<detail::FixFeedState::Slot>(id, std::move(listener)));
    return FixSubscription(m_state, id);
}

void FixFeed::clear()
{
    if (m_state->publishing) {
        for (auto& slot : m_state->entries)
            slot->removed = true;
        return;
    }
    m_state->entries.clear();
}

bool FixFeed::empty() const
{
    return std::none_of(m_state->entries.begin(), m_state->entries.end(), [](const auto& s) { return !s->removed; });
}

void FixFeed::publish(const OutGpsData& fix, bool recorded) const
{
    if (QThread::currentThread() == m_state->context.thread()) {
        // A listener may end the feed's owner; the state stays until the publish is over.
        const std::shared_ptr<detail::FixFeedState> keep = m_state;
        keep->deliver(fix, recorded);
        return;
    }
    QMetaObject::invokeMethod(
        &m_state->context,
        [state = std::weak_ptr<detail::FixFeedState>(m_state), fix, recorded] {
            if (const auto alive = state.lock())
                alive->deliver(fix, recorded);
        },
        Qt::QueuedConnection);
}

} // namespace devices
