#pragma once
// SharedArray<T>: an array that one thread changes while others read it, by copy on write.
//
// A reader takes a snapshot (a shared pointer to an immutable vector) and reads it as long as it
// likes: nothing it holds is ever changed or freed under it. A writer copies the current vector,
// changes the copy and publishes it; writers are serialised among themselves. Taking a snapshot
// holds a short lock (a pointer copy), so readers never wait for a writer's copy.
//
// Fit for the chart's entity kinds of thousands of elements changed at human pace or in loader
// batches; the survey points, a million appended one by one, have their own store instead.
#include <cstddef>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

namespace chart {

template <class T>
class SharedArray {
public:
    using Items = std::vector<T>;
    using Snapshot = std::shared_ptr<const Items>;

    SharedArray() : m_items(std::make_shared<const Items>()) {}
    SharedArray(const SharedArray&) = delete;
    SharedArray& operator=(const SharedArray&) = delete;

    Snapshot Get() const
    {
        std::lock_guard lock(m_publishMutex);
        return m_items;
    }
    std::size_t size() const { return Get()->size(); }
    bool empty() const { return Get()->empty(); }

    // Runs change(items) on a private copy and publishes it; returns what change returns.
    template <class Change>
    auto Modify(Change&& change)
    {
        std::lock_guard writer(m_writeMutex);
        auto copy = std::make_shared<Items>(*Get());
        if constexpr (std::is_void_v<std::invoke_result_t<Change, Items&>>) {
            change(*copy);
            publish(std::move(copy));
        } else {
            auto result = change(*copy);
            publish(std::move(copy));
            return result;
        }
    }

    void Append(T item)
    {
        Modify([&](Items& items) { items.push_back(std::move(item)); });
    }
    void Clear()
    {
        std::lock_guard writer(m_writeMutex);
        publish(std::make_shared<Items>());
    }

private:
    void publish(std::shared_ptr<Items> items)
    {
        Snapshot next = std::move(items);
        std::lock_guard lock(m_publishMutex);
        m_items.swap(next); // the old vector goes with its last reader, outside this lock
    }

    mutable std::mutex m_publishMutex;
    std::mutex m_writeMutex;
    Snapshot m_items;
};

} // namespace chart
