/*
 * Checks the spinner's ring geometry, timing rules and play state without real waiting. The static
 * helpers are called directly, while the fixture shows a spinner on a manual scheduler and has a
 * signal spy record the lit ticks with their fade times. Ticks light as the scheduler's clock is
 * moved forward, so the expectations hold to the millisecond.
 */
#include "controls/Spinner.h"
#include "ManualScheduler.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

using controls::Spinner;

namespace {

TEST(Spinner, RingGeometry)
{
    const QList<QLineF> ring = Spinner::ringGeometry(12, 30, 3);
    ASSERT_EQ(ring.size(), 12);
    // Tick 0 points straight up from about 6.68 to 12 pixels off the centre.
    EXPECT_DOUBLE_EQ(ring[0].x1(), 15);
    EXPECT_DOUBLE_EQ(ring[0].x2(), 15);
    // The inner end lies on a circle whose circumference is 14 tick widths: 42 / 2π is about 6.68.
    EXPECT_NEAR(15 - ring[0].y1(), 14 * 3 / (2 * M_PI), 1e-9);
    EXPECT_NEAR(15 - ring[0].y1(), 6.68, 0.005);
    EXPECT_DOUBLE_EQ(15 - ring[0].y2(), 12);
    // Tick 3 is a quarter turn clockwise: pointing right.
    EXPECT_NEAR(ring[3].y1(), 15, 1e-9);
    EXPECT_NEAR(ring[3].x2(), 27, 1e-9);
    for (const QLineF &tick : ring)
        EXPECT_NEAR(tick.length(), 12 - 14 * 3 / (2 * M_PI), 1e-9);

    EXPECT_EQ(Spinner::effectiveTickWidth(-1, 30), 3);
    EXPECT_EQ(Spinner::effectiveTickWidth(5, 30), 5);
    // A fade of 1 stands for six tenths of the turn, so 1000 gives 600, while 2 and 600 come back
    // unchanged.
    EXPECT_EQ(Spinner::fadeDuration(1, 1000), 600);
    EXPECT_EQ(Spinner::fadeDuration(2, 1000), 2);
    EXPECT_EQ(Spinner::fadeDuration(600, 1000), 600);
}

class SpinnerTest : public ::testing::Test
{
protected:
    // Builds and starts the spinner on its first frame, as on screen.
    void SetUp() override
    {
        spinner.setShown(true);
        scheduler.runFrame();
    }
    QList<int> litTicks() const
    {
        QList<int> out;
        for (const auto &call : lit)
            out.append(call[0].toInt());
        return out;
    }

    // Declaration order matters: the spinner is built on the scheduler and the spy on the spinner,
    // and they are destroyed in reverse.
    testing_support::ManualScheduler scheduler;
    Spinner spinner{scheduler};
    QSignalSpy lit{&spinner, &Spinner::tickLit};
};

TEST_F(SpinnerTest, TurnsClockwiseFromTickOne)
{
    EXPECT_TRUE(spinner.isPlaying());
    EXPECT_EQ(spinner.ticks().size(), 12);
    scheduler.advance(82);
    EXPECT_TRUE(lit.isEmpty());
    scheduler.advance(1); // 83⅓ ms
    ASSERT_EQ(lit.count(), 1);
    EXPECT_EQ(lit[0][0].toInt(), 1);
    EXPECT_EQ(lit[0][1].toInt(), 600);
    // A whole turn takes the speed exactly, and wraps through tick 0.
    scheduler.advance(1000 - 83);
    EXPECT_EQ(litTicks(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}));
}

TEST_F(SpinnerTest, PlayStopAndPlayAgain)
{
    spinner.play(); // a second play starts no second timer
    scheduler.advance(250);
    EXPECT_EQ(litTicks(), (QList<int>{1, 2, 3}));
    spinner.stop();
    EXPECT_FALSE(spinner.isPlaying());
    spinner.setSpeed(500); // stopped: nothing starts
    scheduler.advance(1000);
    EXPECT_EQ(lit.count(), 3);

    lit.clear();
    spinner.setFadeSpeed(1);
    spinner.play();
    // At 500 ms a turn one step is about 41.7 ms, so 42 ms lights one tick; its fade is 0.6 × 500
    // = 300.
    scheduler.advance(42);
    ASSERT_EQ(lit.count(), 1);
    EXPECT_EQ(lit[0][0].toInt(), 1) << "a new turn starts from tick 1";
    EXPECT_EQ(lit[0][1].toInt(), 300);
}

TEST_F(SpinnerTest, NewCountRebuildsAtTheNextFrameAndRestarts)
{
    scheduler.advance(84 * 5);
    lit.clear();
    spinner.setNumTicks(4);
    EXPECT_EQ(spinner.ticks().size(), 12);
    scheduler.runFrame();
    EXPECT_EQ(spinner.ticks().size(), 4);
    EXPECT_TRUE(spinner.isPlaying());
    // Four ticks make a step of 1000 / 4 = 250 ms, counted afresh after the rebuild.
    scheduler.advance(249);
    EXPECT_TRUE(lit.isEmpty());
    scheduler.advance(1);
    EXPECT_EQ(litTicks(), QList<int>{1});
}

TEST_F(SpinnerTest, AHiddenSpinnerDrawsNoFrames)
{
    spinner.setShown(false);
    scheduler.advance(5000);
    EXPECT_TRUE(lit.isEmpty());
    EXPECT_TRUE(spinner.isPlaying());
    EXPECT_EQ(scheduler.pending(), 0);
    spinner.setShown(true);
    // Time spent hidden is not caught up: 84 ms after showing gives one tick, not the sixty that
    // 5000 ms would hold.
    scheduler.advance(84);
    EXPECT_EQ(lit.count(), 1);
}

TEST(Spinner, WithoutAutoPlayItWaits)
{
    testing_support::ManualScheduler scheduler;
    Spinner spinner(scheduler);
    // Set before the spinner is shown; the fixture's SetUp would already have it playing.
    spinner.setAutoPlay(false);
    spinner.setShown(true);
    scheduler.advance(1000);
    EXPECT_FALSE(spinner.isPlaying());
    EXPECT_EQ(spinner.ticks().size(), 12);
}

} // namespace
