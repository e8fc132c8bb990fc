#pragma once

// A scheduler that tests drive by hand: time moves only when the test says so.

#include "platform/device/Scheduler.h"

#include <QPointer>

#include <map>

namespace testing_support {

class ManualScheduler final : public device::Scheduler
{
public:
    qint64 now() const override { return m_now; }
    QDateTime currentDateTime() const override { return m_epoch.addMSecs(m_now); }
    TimerId after(QObject *owner, int ms, std::function<void()> fn) override;
    TimerId every(QObject *owner, int ms, std::function<void()> fn) override;
    TimerId nextFrame(QObject *owner, std::function<void()> fn) override;
    void cancel(TimerId id) override;
    bool isActive(TimerId id) const override;

    // Moves the clock forward, running every timer that falls due, in time order.
    // A frame passes every frameMs of that time.
    void advance(qint64 ms);
    // Runs the callbacks queued for the next frame (not those they queue).
    void runFrame();
    // The number of live timers and pending frame calls.
    int pending() const;
    void setEpoch(const QDateTime &epoch) { m_epoch = epoch; }

    static constexpr qint64 frameMs = 16;

private:
    struct Entry
    {
        QPointer<QObject> owner;
        qint64 due = 0;
        qint64 interval = 0; // 0: once
        bool frame = false;
        std::function<void()> fn;
    };

    TimerId add(QObject *owner, qint64 due, qint64 interval, bool frame, std::function<void()> fn);

    qint64 m_now = 0;
    qint64 m_nextFrameAt = frameMs;
    QDateTime m_epoch = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
    TimerId m_lastId = 0;
    std::map<TimerId, Entry> m_entries;
};

} // namespace testing_support
