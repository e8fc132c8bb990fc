#pragma once

// The hand-over between the interface thread and a media worker. It never
// grows past its capacity, so a worker that falls behind costs memory only up
// to a bound; the producer decides whether to refuse or to drop the oldest.

#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>

#include <deque>
#include <optional>

namespace media {

template <typename T>
class BoundedQueue
{
public:
    explicit BoundedQueue(std::size_t capacity) : m_capacity(capacity) {}

    // Adds `item` unless the queue is full or closed.
    bool tryPush(T item)
    {
        QMutexLocker lock(&m_mutex);
        if (m_closed || m_items.size() >= m_capacity)
            return false;
        m_items.push_back(std::move(item));
        m_ready.wakeOne();
        return true;
    }

    // Adds `item`, dropping the oldest items to make room; returns how many went.
    std::size_t pushDroppingOldest(T item)
    {
        QMutexLocker lock(&m_mutex);
        if (m_closed)
            return 0;
        std::size_t dropped = 0;
        for (; m_items.size() >= m_capacity; ++dropped)
            m_items.pop_front();
        m_items.push_back(std::move(item));
        m_ready.wakeOne();
        return dropped;
    }

    // Adds `items` at once, so that a worker taking what waits sees all of them or none of
    // them; the oldest make room as in pushDroppingOldest. Returns how many went.
    template <typename Items>
    std::size_t pushAllDroppingOldest(Items items)
    {
        QMutexLocker lock(&m_mutex);
        if (m_closed || items.empty())
            return 0;
        std::size_t dropped = 0;
        for (auto &item : items) {
            for (; m_items.size() >= m_capacity; ++dropped)
                m_items.pop_front();
            m_items.push_back(std::move(item));
        }
        m_ready.wakeOne();
        return dropped;
    }

    // Replaces whatever waits with `item`.
    void replaceAll(T item)
    {
        QMutexLocker lock(&m_mutex);
        m_items.clear();
        if (m_closed)
            return;
        m_items.push_back(std::move(item));
        m_ready.wakeOne();
    }

    // Blocks the calling worker until an item comes; nothing once the queue is closed.
    std::optional<T> waitAndPop()
    {
        QMutexLocker lock(&m_mutex);
        while (!m_closed && m_items.empty())
            m_ready.wait(&m_mutex);
        if (m_closed)
            return std::nullopt;
        T item = std::move(m_items.front());
        m_items.pop_front();
        return item;
    }

    std::deque<T> takeAll()
    {
        QMutexLocker lock(&m_mutex);
        return std::exchange(m_items, {});
    }

    // Wakes the waiting worker for good and refuses further items.
    void close()
    {
        QMutexLocker lock(&m_mutex);
        m_closed = true;
        m_items.clear();
        m_ready.wakeAll();
    }

private:
    const std::size_t m_capacity;
    QMutex m_mutex;
    QWaitCondition m_ready;
    std::deque<T> m_items;
    bool m_closed = false;
};

} // namespace media
