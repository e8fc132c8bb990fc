// The player's clock and play states over a composition, on a manual clock.

#include "platform/composition/Player.h"
#include "platform/composition/CompositeElement.h"
#include "platform/composition/GapElement.h"

#include "FakeElement.h"
#include "ManualScheduler.h"

#include <gtest/gtest.h>

using namespace composition;
using testing_support::FakeElement;
using testing_support::ManualScheduler;
using State = Player::PlayState;

namespace {

// serial[gap 1000, leaf 2000, gap 500]
class PlayerTest : public ::testing::Test
{
protected:
    // Builds the composition and its player. The leaf pointer is taken before ownership moves into
    // the serial, so it is good only while the player lives. The signals are connected once the
    // player exists, so states and completions miss whatever it emits while being constructed.
    void make(LoadState leafState = LoadState::Ready)
    {
        auto serial = std::make_unique<SerialElement>();
        auto fake = std::make_unique<FakeElement>(2000, leafState);
        leaf = fake.get();
        serial->append(std::make_unique<GapElement>(1000));
        serial->append(std::move(fake));
        serial->append(std::make_unique<GapElement>(500));
        player = std::make_unique<Player>(scheduler, std::move(serial));
        QObject::connect(player.get(), &Player::playStateChanged, [this](State s) { states.push_back(s); });
        QObject::connect(player.get(), &Player::complete, [this] { ++completions; });
    }

    // Declared before the player, which is given a reference to it, so that it is destroyed after
    // the player.
    ManualScheduler scheduler;
    std::unique_ptr<Player> player;
    FakeElement *leaf = nullptr;
    std::vector<State> states;
    int completions = 0;
};

TEST_F(PlayerTest, WaitsForItsCompositionAndDoesNotStartByItself)
{
    make(LoadState::Loading);
    // Creating the player is enough to start loading, without a call from the test.
    EXPECT_EQ(leaf->loads, 1);
    EXPECT_EQ(player->playState(), State::Loading);
    EXPECT_FALSE(player->play());
    EXPECT_FALSE(player->seek(0));
    leaf->become(LoadState::Ready);
    EXPECT_EQ(player->playState(), State::Ready);
    // Time passing on the scheduler must not move a player that is ready but was not told to play.
    scheduler.advance(1000);
    EXPECT_EQ(player->currentTime(), 0);
    // 1000 + 2000 + 500, the gaps included.
    EXPECT_EQ(player->duration(), 3500);
}

TEST_F(PlayerTest, TheClockRunsWhilePlayingAndStopsAtTheEnd)
{
    make();
    std::vector<qint64> times;
    QObject::connect(player.get(), &Player::currentTimeChanged, [&](qint64 ms) { times.push_back(ms); });
    ASSERT_TRUE(player->play());
    EXPECT_EQ(player->playState(), State::Playing);
    scheduler.advance(1200);
    EXPECT_EQ(player->currentTime(), 1200);
    EXPECT_TRUE(leaf->playing);
    // The leaf counts from its own start: 1200 less the gap of 1000.
    EXPECT_EQ(leaf->at, 200);

    ASSERT_TRUE(player->pause());
    EXPECT_FALSE(leaf->playing);
    // Time spent paused is not made up later: the next play goes on from 1200.
    scheduler.advance(5000);
    EXPECT_EQ(player->currentTime(), 1200);

    ASSERT_TRUE(player->play());
    // 1200 + 3000 would be 4200, past the end, so the clock stops at 3500 and completes once.
    scheduler.advance(3000);
    EXPECT_EQ(player->currentTime(), 3500);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(times.back(), 3500);
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
    EXPECT_EQ(states, (std::vector<State>{State::Playing, State::Paused, State::Playing, State::Ready}));
    EXPECT_EQ(scheduler.pending(), 0); // no clock left running
}

TEST_F(PlayerTest, SeeksOnlyWithinTheComposition)
{
    make();
    // The values just outside the range of 0 to 3500; a refused seek must not reach the leaf
    // either.
    for (const qint64 bad : {qint64(-1), qint64(3501)})
        EXPECT_FALSE(player->seek(bad)) << bad;
    EXPECT_EQ(leaf->seeks, 0);
    ASSERT_TRUE(player->seek(2500));
    EXPECT_EQ(player->currentTime(), 2500);
    EXPECT_EQ(leaf->at, 1500);
    ASSERT_TRUE(player->play());
    scheduler.advance(400);
    // The clock stood at 2900; 400 ms after the jump it is at 1500, which is 500 in the leaf.
    ASSERT_TRUE(player->seek(1100)); // back, while playing
    scheduler.advance(400);
    EXPECT_EQ(player->currentTime(), 1500);
    EXPECT_EQ(leaf->at, 500);
    // Stopping goes back to 0, which lies in the first gap, so the leaf is off again.
    player->stop();
    EXPECT_EQ(player->currentTime(), 0);
    EXPECT_EQ(player->playState(), State::Ready);
    EXPECT_FALSE(leaf->isOn());
}

TEST_F(PlayerTest, BufferingHoldsTheClockWithoutAJumpAfterwards)
{
    make();
    leaf->setBuffering(true);
    ASSERT_TRUE(player->play());
    scheduler.advance(800);
    EXPECT_EQ(player->playState(), State::Playing); // the leaf is not on yet
    scheduler.advance(400);
    EXPECT_EQ(player->playState(), State::Buffering);
    const qint64 held = player->currentTime();
    // Only a lower bound, since the clock may have gone a little past the leaf's start before the
    // hold is noticed. The later checks count from held for the same reason.
    EXPECT_GE(held, 1000);
    scheduler.advance(2000);
    EXPECT_EQ(player->currentTime(), held);

    leaf->setBuffering(false);
    EXPECT_EQ(player->playState(), State::Playing);
    // The 2000 ms spent buffering are not added: only these 400 count.
    scheduler.advance(400);
    EXPECT_EQ(player->currentTime(), held + 400);

    // A pause while buffering is a pause.
    leaf->setBuffering(true);
    ASSERT_TRUE(player->pause());
    // The end of buffering must not restart a player that was paused meanwhile.
    leaf->setBuffering(false);
    EXPECT_EQ(player->playState(), State::Paused);
}

TEST_F(PlayerTest, ReportsAPlaybackErrorWhenNothingCanPlay)
{
    // With no other element whose time could pass, the failure of this one becomes the player's
    // own.
    auto only = std::make_unique<FakeElement>(1000, LoadState::Loading);
    FakeElement *raw = only.get();
    Player alone(scheduler, std::move(only));
    raw->become(LoadState::PlaybackError);
    EXPECT_EQ(alone.playState(), State::PlaybackError);
    EXPECT_FALSE(alone.play());

    make(LoadState::Loading);
    leaf->become(LoadState::PlaybackError); // one failed stream among gaps: its time still passes
    EXPECT_EQ(player->playState(), State::Ready);
    ASSERT_TRUE(player->play());
    // More than the whole 3500, so the end is reached only if the failed leaf does not hold the
    // clock.
    scheduler.advance(4000);
    EXPECT_EQ(completions, 1);
}

} // namespace
