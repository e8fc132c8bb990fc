#pragma once

// The scheduler on Qt's event loop.

#include "platform/device/Scheduler.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <unordered_map>
#include <vector>

namespace device {

class QtScheduler final : public QObject, public Scheduler
{
    Q_OBJECT
public:
    // The interval of the frame clock, about 60 frames a second.
    static constexpr int kFrameIntervalMs = 16;

    explicit QtScheduler(QObject *parent = nullptr);
    ~QtScheduler() override;

    qint64 now() const override;
    QDateTime currentDateTime() const override;
    TimerId after(QObject *owner, int ms, std::function<void()> fn) override;
    TimerId every(QObject *owner, int ms, std::function<void()> fn) override;
    TimerId nextFrame(QObject *owner, std::function<void()> fn) override;
    void cancel(TimerId id) override;
    bool isActive(TimerId id) const override;

private:
    struct Frame
    {
        TimerId id;
        QPointer<QObject> owner;
        std::function<void()> fn;
    };

    TimerId start(QObject *owner, int ms, bool repeat, std::function<void()> fn);
    void runFrame();

    QElapsedTimer m_clock;
    TimerId m_lastId = 0;
    std::unordered_map<TimerId, QTimer *> m_timers;
    std::vector<Frame> m_frames;
    std::vector<Frame> *m_running = nullptr; // the frame being run, for cancels from inside it
    QTimer m_frameTimer;
};

} // namespace device
