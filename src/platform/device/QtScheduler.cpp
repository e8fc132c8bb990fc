/*
 * Runs timers as QTimer objects owned by their callers, and frame callbacks from one shared
 * single-shot timer that runs only while a frame is wanted. Both kinds draw ids from m_lastId, so
 * cancel() and isActive() can look an id up in either place. runFrame() takes the waiting list as
 * a batch and exposes it through m_running while it runs.
 */
#include "platform/device/QtScheduler.h"

#include <algorithm>

namespace device {

QtScheduler::QtScheduler(QObject *parent) : QObject(parent)
{
    m_clock.start();
    m_frameTimer.setSingleShot(true);
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    m_frameTimer.setInterval(kFrameIntervalMs);
    connect(&m_frameTimer, &QTimer::timeout, this, &QtScheduler::runFrame);
}

QtScheduler::~QtScheduler() = default;

qint64 QtScheduler::now() const { return m_clock.elapsed(); }

QDateTime QtScheduler::currentDateTime() const { return QDateTime::currentDateTime(); }

Scheduler::TimerId QtScheduler::after(QObject *owner, int ms, std::function<void()> fn)
{
    return start(owner, ms, false, std::move(fn));
}

Scheduler::TimerId QtScheduler::every(QObject *owner, int ms, std::function<void()> fn)
{
    return start(owner, ms, true, std::move(fn));
}

Scheduler::TimerId QtScheduler::start(QObject *owner, int ms, bool repeat, std::function<void()> fn)
{
    Q_ASSERT(owner);
    const TimerId id = ++m_lastId;
    // The timer is a child of the owner, so it goes when the owner goes.
    auto *timer = new QTimer(owner);
    timer->setSingleShot(!repeat);
    timer->setInterval(std::max(ms, 0));
    // Coarse timers may be off by about 5 percent, so from two seconds up some accuracy is traded
    // for fewer wakeups.
    timer->setTimerType(ms < 2000 ? Qt::PreciseTimer : Qt::CoarseTimer);
    m_timers.emplace(id, timer);
    // Keeps m_timers free of dangling pointers when the owner deletes the timer. After cancel()
    // the id is already gone, and erasing it again does nothing.
    connect(timer, &QObject::destroyed, this, [this, id] { m_timers.erase(id); });
    connect(timer, &QTimer::timeout, owner, [timer, repeat, fn = std::move(fn)] {
        // Scheduled before fn(), because fn() may delete the owner and the timer with it; the
        // timer must not be touched afterwards.
        if (!repeat)
            timer->deleteLater();
        fn();
    });
    timer->start();
    return id;
}

Scheduler::TimerId QtScheduler::nextFrame(QObject *owner, std::function<void()> fn)
{
    Q_ASSERT(owner);
    const TimerId id = ++m_lastId;
    m_frames.push_back({id, owner, std::move(fn)});
    if (!m_frameTimer.isActive())
        m_frameTimer.start();
    return id;
}

void QtScheduler::runFrame()
{
    // Callbacks may ask for the next frame again: those run on the following one.
    std::vector<Frame> due;
    due.swap(m_frames);
    m_running = &due;
    for (std::size_t i = 0; i < due.size(); ++i) {
        // Null when the owner has been destroyed, perhaps by an earlier callback of this batch, or
        // when cancel() cleared it.
        if (due[i].owner) {
            auto fn = std::move(due[i].fn);
            due[i].owner = nullptr;
            fn();
        }
    }
    m_running = nullptr;
}

void QtScheduler::cancel(TimerId id)
{
    if (const auto found = m_timers.find(id); found != m_timers.end()) {
        QTimer *timer = found->second;
        m_timers.erase(found);
        timer->stop();
        timer->deleteLater();
        return;
    }
    std::erase_if(m_frames, [id](const Frame &f) { return f.id == id; });
    if (m_running) {
        for (Frame &frame : *m_running) {
            // Cleared rather than erased, because runFrame() is walking this vector by index. If
            // the first of two callbacks cancels the second, the loop still reaches the second and
            // skips it.
            if (frame.id == id)
                frame.owner = nullptr;
        }
    }
}

bool QtScheduler::isActive(TimerId id) const
{
    if (const auto found = m_timers.find(id); found != m_timers.end())
        return found->second->isActive();
    return std::any_of(m_frames.begin(), m_frames.end(), [id](const Frame &f) { return f.id == id; });
}

} // namespace device
