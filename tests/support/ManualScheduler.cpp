/*
 * Keeps timers and frame callbacks in one map and runs them on a clock that advance() moves. Ids
 * count up from 1, so map order is creation order and 0 can mean no timer. An entry whose owner
 * has been destroyed counts as inactive, and its callback is not run. Calling runFrame() directly
 * leaves the clock and the next frame time as they are.
 */
#include "ManualScheduler.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace testing_support {

device::Scheduler::TimerId ManualScheduler::add(QObject *owner, qint64 due, qint64 interval, bool frame,
                                                std::function<void()> fn)
{
    const TimerId id = ++m_lastId;
    m_entries.emplace(id, Entry{owner, due, interval, frame, std::move(fn)});
    return id;
}

device::Scheduler::TimerId ManualScheduler::after(QObject *owner, int ms, std::function<void()> fn)
{
    return add(owner, m_now + std::max(ms, 0), 0, false, std::move(fn));
}

device::Scheduler::TimerId ManualScheduler::every(QObject *owner, int ms, std::function<void()> fn)
{
    // At least 1, since an interval of 0 would never move the due time and advance() would not
    // end.
    const qint64 interval = std::max(ms, 1);
    return add(owner, m_now + interval, interval, false, std::move(fn));
}

device::Scheduler::TimerId ManualScheduler::nextFrame(QObject *owner, std::function<void()> fn)
{
    return add(owner, 0, 0, true, std::move(fn));
}

void ManualScheduler::cancel(TimerId id) { m_entries.erase(id); }

bool ManualScheduler::isActive(TimerId id) const
{
    const auto found = m_entries.find(id);
    return found != m_entries.end() && found->second.owner;
}

int ManualScheduler::pending() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(), [](const auto &e) { return bool(e.second.owner); }));
}

void ManualScheduler::runFrame()
{
    std::vector<TimerId> due;
    for (const auto &[id, entry] : m_entries) {
        if (entry.frame)
            due.push_back(id);
    }
    for (TimerId id : due) {
        // Looked up again because an earlier callback of this frame may have cancelled it.
        const auto found = m_entries.find(id);
        if (found == m_entries.end())
            continue;
        Entry entry = std::move(found->second);
        m_entries.erase(found);
        if (entry.owner)
            entry.fn();
    }
}

void ManualScheduler::advance(qint64 ms)
{
    const qint64 target = m_now + std::max<qint64>(ms, 0);
    for (;;) {
        // The earliest timer due by the target; ties go in the order they were made.
        TimerId next = 0;
        qint64 nextDue = std::numeric_limits<qint64>::max();
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (!it->second.owner) {
                it = m_entries.erase(it);
                continue;
            }
            if (!it->second.frame && it->second.due < nextDue) {
                next = it->first;
                nextDue = it->second.due;
            }
            ++it;
        }
        // A frame goes before a timer due at the same time. On a new scheduler with after(10),
        // advance(40) runs the timer at 10 and frames at 16 and 32, then stops at 40.
        if (m_nextFrameAt <= target && m_nextFrameAt <= nextDue) {
            m_now = m_nextFrameAt;
            m_nextFrameAt += frameMs;
            runFrame();
            continue;
        }
        if (!next || nextDue > target)
            break;
        m_now = std::max(m_now, nextDue);
        Entry &entry = m_entries.at(next);
        if (entry.interval > 0) {
            // Counted from the old due time, so repeats keep their rhythm, and done before the
            // call, after which the entry may be gone.
            entry.due += entry.interval;
            auto fn = entry.fn; // the entry may be cancelled from inside
            fn();
        } else {
            Entry once = std::move(entry);
            m_entries.erase(next);
            once.fn();
        }
    }
    m_now = target;
}

} // namespace testing_support
