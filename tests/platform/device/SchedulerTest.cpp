/*
 * Holds both schedulers to one shared rule, that a timer ends with its owner, and checks the finer
 * points on each alone. The manual one moves its clock only when a test advances it, so exact
 * times can be compared. The Qt one needs real time and a running event loop, so its tests process
 * events until enough time has passed and then look only at which callbacks ran.
 */
#include "ManualScheduler.h"
#include "platform/device/QtScheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using testing_support::ManualScheduler;

namespace {

// The behaviours both schedulers share, run against each of them.
template <typename Drive>
void timersDieWithTheirOwner(device::Scheduler &scheduler, Drive advance)
{
    // The owner goes before any time passes, so its timers at 5 and 10 must stay silent. The
    // keeper's at 20 shows that the scheduler did run.
    std::vector<int> fired;
    auto owner = std::make_unique<QObject>();
    QObject keeper;
    scheduler.after(owner.get(), 10, [&] { fired.push_back(1); });
    scheduler.every(owner.get(), 5, [&] { fired.push_back(2); });
    scheduler.after(&keeper, 20, [&] { fired.push_back(3); });
    owner.reset();
    advance(40);
    EXPECT_EQ(fired, std::vector<int>{3});
}

TEST(ManualScheduler, RunsTimersInTimeOrder)
{
    ManualScheduler s;
    QObject owner;
    std::vector<qint64> times;
    s.after(&owner, 30, [&] { times.push_back(s.now()); });
    const auto tick = s.every(&owner, 20, [&] { times.push_back(s.now()); });
    s.after(&owner, 10, [&] { times.push_back(s.now()); });
    s.advance(45);
    // The repeating timer gives 20 and 40, the single ones 10 and 30. The next tick would be at
    // 60, but it is cancelled at 45.
    EXPECT_EQ(times, (std::vector<qint64>{10, 20, 30, 40}));
    s.cancel(tick);
    s.advance(100);
    EXPECT_EQ(times.size(), 4u);
    EXPECT_EQ(s.now(), 145);
}

TEST(ManualScheduler, CallbacksMayScheduleAndCancel)
{
    ManualScheduler s;
    QObject owner;
    int fired = 0;
    // Declared ahead because the first callback needs an id that is known only after it has been
    // set up.
    device::Scheduler::TimerId later = 0;
    s.after(&owner, 5, [&] {
        s.cancel(later);
        s.after(&owner, 5, [&] { ++fired; });
    });
    later = s.after(&owner, 8, [&] { fired += 100; });
    s.advance(20);
    // At 5 the callback cancels the timer due at 8 and sets one for 10, which still runs within
    // the same advance. A result above 100 would mean that the cancelled one fired.
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(s.pending(), 0);
}

TEST(ManualScheduler, NextFrameRunsOnceAFrame)
{
    ManualScheduler s;
    QObject owner;
    int frames = 0;
    // Asking for a frame from within a frame means the next one, so the count rises by one a frame
    // and stops at 3 though ten more pass.
    std::function<void()> again = [&] {
        if (++frames < 3)
            s.nextFrame(&owner, again);
    };
    s.nextFrame(&owner, again);
    s.advance(ManualScheduler::frameMs - 1);
    EXPECT_EQ(frames, 0);
    s.advance(1);
    EXPECT_EQ(frames, 1);
    s.advance(10 * ManualScheduler::frameMs);
    EXPECT_EQ(frames, 3);
}

TEST(ManualScheduler, TimersDieWithTheirOwner)
{
    ManualScheduler s;
    timersDieWithTheirOwner(s, [&](int ms) { s.advance(ms); });
}

TEST(QtScheduler, TimersDieWithTheirOwner)
{
    device::QtScheduler s;
    timersDieWithTheirOwner(s, [&](int ms) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    });
}

TEST(QtScheduler, CancelStopsTimersAndFrames)
{
    device::QtScheduler s;
    QObject owner;
    int fired = 0;
    const auto once = s.after(&owner, 1, [&] { ++fired; });
    const auto frame = s.nextFrame(&owner, [&] { ++fired; });
    s.nextFrame(&owner, [&] { fired += 10; });
    EXPECT_TRUE(s.isActive(once));
    s.cancel(once);
    s.cancel(frame);
    EXPECT_FALSE(s.isActive(once));
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The different amounts tell the callbacks apart: 10 means that the frame left alone ran once
    // and neither cancelled callback did.
    EXPECT_EQ(fired, 10);
}

} // namespace
