#pragma once

// Time for the whole program: the clock, one-shot and repeating timers, and a
// call on the next frame. Every timer is tied to an owner and silently dies
// with it, so no callback ever runs on a destroyed object. Production code
// uses QtScheduler; tests advance a manual one and never sleep.

#include <QDateTime>
#include <QObject>

#include <functional>

namespace device {

class Scheduler
{
public:
    using TimerId = quint64; // 0 is never a timer

    virtual ~Scheduler() = default;

    // Milliseconds on a monotonic clock.
    virtual qint64 now() const = 0;
    // The wall clock, for dates that are stored or shown.
    virtual QDateTime currentDateTime() const = 0;

    // Runs `fn` once, `ms` milliseconds from now, unless `owner` has gone or the timer was cancelled.
    virtual TimerId after(QObject *owner, int ms, std::function<void()> fn) = 0;
    // Runs `fn` every `ms` milliseconds until `owner` goes or the timer is cancelled.
    virtual TimerId every(QObject *owner, int ms, std::function<void()> fn) = 0;
    // Runs `fn` once on the next frame; frames go on while the window is hidden.
    virtual TimerId nextFrame(QObject *owner, std::function<void()> fn) = 0;
    // Stops a timer; unknown and finished ids are ignored.
    virtual void cancel(TimerId id) = 0;
    virtual bool isActive(TimerId id) const = 0;
};

// Cancels the timer in `id`, if any, and clears it.
inline void cancelTimer(Scheduler &scheduler, Scheduler::TimerId &id)
{
    if (id)
        scheduler.cancel(id);
    id = 0;
}

} // namespace device
