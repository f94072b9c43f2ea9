/*
 * Delivers numbered messages to receivers by handle, each on the thread that constructed the
 * receiver. A registry maps the handle's id to the receiver, its dispatcher object and its thread.
 * A send from that same thread calls the handler directly; from another thread it queues an event
 * and blocks on a shared Call until the handler finishes, the call is cancelled or the event is
 * destroyed. Posts queue the same event without a Call. The registry mutex guards lookup and
 * queueing, and is released before a handler runs or a sender waits.
 */
#include "platform/messages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <unordered_map>

namespace platform {

// The state of one cross-thread send, shared by the waiting sender, the queued event and the
// canceller. It goes from Waiting to Running to Done, or from Waiting to Cancelled, and never
// back; a call that has started can no longer be released.
struct SendCanceller::Call {
    enum class State { Waiting, Running, Done, Cancelled };
    std::mutex mutex;
    std::condition_variable cv;
    State state = State::Waiting;
    std::thread::id runner;
    LRESULT result = 0;

    // Waiting -> Running; false when the call was cancelled before its turn.
    bool begin()
    {
        std::lock_guard lock(mutex);
        if (state != State::Waiting)
            return false;
        state = State::Running;
        runner = std::this_thread::get_id();
        return true;
    }
    void finish(LRESULT r)
    {
        {
            std::lock_guard lock(mutex);
            result = r;
            state = State::Done;
        }
        cv.notify_all();
    }
    // Releases the sender when the call has not started.
    SendCanceller::Outcome cancel()
    {
        std::unique_lock lock(mutex);
        switch (state) {
        case State::Waiting:
            state = State::Cancelled;
            lock.unlock();
            cv.notify_all();
            return SendCanceller::Outcome::Released;
        case State::Running:
            // The runner tells a handler that cancels the very call it is serving from a cancel on
            // another thread.
            return runner == std::this_thread::get_id() ? SendCanceller::Outcome::RunningHere
                                                        : SendCanceller::Outcome::RunningElsewhere;
        default:
            return SendCanceller::Outcome::NothingPending;
        }
    }
    LRESULT wait()
    {
        std::unique_lock lock(mutex);
        cv.wait(lock, [&] { return state == State::Done || state == State::Cancelled; });
        // A cancelled call returns 0, which a handler may return as well; the result alone does
        // not tell them apart.
        return state == State::Done ? result : 0;
    }
};

namespace {

using Call = SendCanceller::Call;

const QEvent::Type kMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class MessageEvent : public QEvent {
public:
    MessageEvent(UINT msg, WPARAM w, LPARAM l, std::shared_ptr<Call> call)
        : QEvent(kMessageEvent), msg(msg), wParam(w), lParam(l), call(std::move(call)) {}
    // An event destroyed unhandled (its receiver went away) releases its sender.
    ~MessageEvent() override
    {
        // After a handled message the state is already Done and this changes nothing.
        if (call)
            call->cancel();
    }
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    std::shared_ptr<Call> call; // null for posted messages
};

// Built in the receiver's constructor, it belongs to that thread, and Qt delivers its queued
// events there.
class Dispatcher : public QObject {
public:
    explicit Dispatcher(MessageReceiver* receiver) : m_receiver(receiver) {}
    bool event(QEvent* e) override
    {
        if (e->type() != kMessageEvent)
            return QObject::event(e);
        auto* m = static_cast<MessageEvent*>(e);
        // A posted message has no one waiting, so its result is dropped. For a sent one, begin
        // fails if it was cancelled in the queue, and the handler is skipped.
        if (!m->call) {
            m_receiver->onMessage(m->msg, m->wParam, m->lParam);
        } else if (m->call->begin()) {
            m->call->finish(m_receiver->onMessage(m->msg, m->wParam, m->lParam));
        }
        return true;
    }

private:
    MessageReceiver* m_receiver;
};

struct Entry {
    MessageReceiver* receiver;
    QObject* dispatcher;
    std::thread::id thread;
};

std::mutex g_registryMutex;
std::unordered_map<std::uint64_t, Entry>& registry()
{
    // Built on first use, so a receiver constructed during static initialisation finds it ready.
    // Callers hold g_registryMutex while they use it.
    static std::unordered_map<std::uint64_t, Entry> map;
    return map;
}
// Ids count up from 1 and are not handed out again, so a handle kept after its receiver is gone
// finds no other receiver.
std::atomic<std::uint64_t> g_nextId{1};

} // namespace

MessageReceiver::MessageReceiver()
    : m_hwnd{g_nextId.fetch_add(1)}, m_dispatcher(std::make_unique<Dispatcher>(this))
{
    std::lock_guard lock(g_registryMutex);
    registry().emplace(m_hwnd.id, Entry{this, m_dispatcher.get(), std::this_thread::get_id()});
}

MessageReceiver::~MessageReceiver()
{
    unregisterReceiver();
}

// The entry goes first, so no new event can be queued to a dispatcher about to be deleted. A
// second call finds nothing left to do, which lets the destructor repeat it.
void MessageReceiver::unregisterReceiver()
{
    {
        std::lock_guard lock(g_registryMutex);
        registry().erase(m_hwnd.id);
    }
    // Deleting the dispatcher drops its queued events, and with them every waiting sender.
    m_dispatcher.reset();
}

SendCanceller::Outcome SendCanceller::cancel()
{
    std::shared_ptr<Call> current;
    {
        std::lock_guard lock(m_mutex);
        m_cancelled = true;
        current = m_current;
    }
    // Done after m_mutex is released, on a shared copy that stays alive even if the sender returns
    // meanwhile. The cancelled flag makes later sends return 0 until reset.
    return current ? current->cancel() : Outcome::NothingPending;
}

void SendCanceller::reset()
{
    std::lock_guard lock(m_mutex);
    m_cancelled = false;
}

bool SendCanceller::cancelled() const
{
    std::lock_guard lock(m_mutex);
    return m_cancelled;
}

LRESULT sendMessage(HWND to, UINT msg, WPARAM wParam, LPARAM lParam, SendCanceller* canceller)
{
    if (canceller && canceller->cancelled())
        return 0;

    std::unique_lock lock(g_registryMutex);
    auto it = registry().find(to.id);
    if (it == registry().end())
        return 0;
    Entry entry = it->second;
    if (entry.thread == std::this_thread::get_id()) {
        // The handler may send, post or unregister, each of which takes this non-recursive mutex.
        lock.unlock();
        return entry.receiver->onMessage(msg, wParam, lParam);
    }

    auto call = std::make_shared<Call>();
    if (canceller) {
        std::lock_guard cancelLock(canceller->m_mutex);
        // Checked again under the lock that also stores the call: a concurrent cancel is either
        // seen here or finds the call in m_current.
        if (canceller->m_cancelled)
            return 0;
        canceller->m_current = call;
    }
    // Posted under the registry lock, so the dispatcher cannot be deleted in between.
    QCoreApplication::postEvent(entry.dispatcher, new MessageEvent(msg, wParam, lParam, call));
    // Waiting with the registry locked would block the receiver's thread as soon as its handler
    // sent a message.
    lock.unlock();

    LRESULT result = call->wait();
    if (canceller) {
        std::lock_guard cancelLock(canceller->m_mutex);
        // Another send with the same canceller may have put its own call here, which must stay.
        if (canceller->m_current == call)
            canceller->m_current.reset();
    }
    return result;
}

bool postMessage(HWND to, UINT msg, WPARAM wParam, LPARAM lParam)
{
    std::lock_guard lock(g_registryMutex);
    auto it = registry().find(to.id);
    if (it == registry().end())
        return false;
    QCoreApplication::postEvent(it->second.dispatcher, new MessageEvent(msg, wParam, lParam, nullptr));
    // True means queued, not handled: the event is dropped if the receiver goes away first.
    return true;
}

bool isWindow(HWND hwnd)
{
    std::lock_guard lock(g_registryMutex);
    return registry().count(hwnd.id) != 0;
}

void ReceiverList::remove(HWND hwnd)
{
    m_list.erase(std::remove(m_list.begin(), m_list.end(), hwnd), m_list.end());
}

bool ReceiverList::contains(HWND hwnd) const
{
    return std::find(m_list.begin(), m_list.end(), hwnd) != m_list.end();
}

void ReceiverList::sendToAll(UINT msg, WPARAM wParam, LPARAM lParam) const
{
    // A handler may unsubscribe itself or others: walk a copy, on the stack for the usual few
    // subscribers, so that a broadcast per fix allocates nothing.
    constexpr std::size_t kOnStack = 32;
    // 32 subscribers still fit the array; 33 take the vector below. Either way, one removed during
    // the walk still gets this message, while one whose receiver is gone is passed over by
    // sendMessage.
    if (m_list.size() <= kOnStack) {
        std::array<HWND, kOnStack> copy;
        const std::size_t n = m_list.size();
        std::copy(m_list.begin(), m_list.end(), copy.begin());
        for (std::size_t i = 0; i < n; ++i)
            sendMessage(copy[i], msg, wParam, lParam);
        return;
    }
    const std::vector<HWND> copy = m_list;
    for (HWND hwnd : copy)
        sendMessage(hwnd, msg, wParam, lParam);
}

} // namespace platform
