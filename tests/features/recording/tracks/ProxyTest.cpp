// The late-ready proxies on a manual clock: what the composition sees of a
// stream while it preloads, the muted play, the pause and the seek back to
// its start, and the states passed on at once.

#include "ManualScheduler.h"

#include "features/recording/tracks/AsynchLoadingProxyElement.h"
#include "features/recording/tracks/PreloadingProxyElement.h"
#include "platform/composition/CompositeElement.h"

#include <gtest/gtest.h>

using namespace composition;
using recording::AsynchLoadingProxyElement;
using recording::PreloadingProxyElement;

namespace {

// A stream stand-in whose capabilities come as the test gives them.
class Leaf final : public Element
{
    Q_OBJECT
public:
    // Just Load to start with, so there is nothing to play until wrap() or gain() says otherwise.
    Capabilities own = Capability::Load;
    qint64 length = 10000;
    // The journal of what the proxy asked for, in order. Tests compare its beginning or its end,
    // so a new entry kind in any method below shifts what they see.
    std::vector<QString> calls;

    qint64 duration() const override { return length; }
    Capabilities capabilities() const override { return own; }
    void load() override
    {
        // Every request is noted, but the state moves only from Uninitialised: a repeated load
        // cannot throw a ready leaf back to Loading.
        calls.push_back(QStringLiteral("load"));
        if (loadState() == LoadState::Uninitialised)
            setLoadState(LoadState::Loading);
    }
    void seekTo(qint64 ms) override { calls.push_back(QStringLiteral("seek %1").arg(ms)); }
    // Not noted, so the passing of time leaves no trace between the calls the tests compare.
    void advanceTo(qint64) override {}
    void setPlaying(bool playing) override
    {
        calls.push_back(playing ? QStringLiteral("play") : QStringLiteral("pause"));
    }
    void setMuted(bool muted) override
    {
        // The base keeps the value that isMuted() returns, which tests read beside the journal.
        Element::setMuted(muted);
        calls.push_back(muted ? QStringLiteral("mute") : QStringLiteral("unmute"));
    }
    void become(LoadState state) { setLoadState(state); }
    void gain(Capabilities more)
    {
        // Capabilities are only added, and before the signal, so that a listener asking
        // capabilities() sees the new set.
        own |= more;
        Q_EMIT capabilitiesChanged();
    }
};

// Includes Load, so a leaf that starts with Load and gains these ends up equal to this set
// exactly.
constexpr Capabilities kPlayable = Capability::Load | Capability::Play | Capability::Pause | Capability::Seek |
    Capability::Time | Capability::Audio | Capability::Visual;

class ProxyTest : public ::testing::Test
{
protected:
    // Returns a reference to a leaf that the proxy owns. The next call replaces the proxy and
    // destroys that leaf, so an earlier reference must not be used after it.
    Leaf &wrap(bool preloading, Capabilities own = Capability::Load)
    {
        auto leaf = std::make_unique<Leaf>();
        // Set before the proxy is made, because the preloading form calls load() on its stream
        // while it is being constructed.
        leaf->own = own;
        Leaf &raw = *leaf;
        if (preloading)
            proxy = std::make_unique<PreloadingProxyElement>(std::move(leaf), scheduler);
        else
            proxy = std::make_unique<AsynchLoadingProxyElement>(std::move(leaf), scheduler);
        return raw;
    }

    // Declared before the proxy, so it is destroyed after the proxy that was given it.
    testing_support::ManualScheduler scheduler;
    std::unique_ptr<AsynchLoadingProxyElement> proxy;
};

TEST_F(ProxyTest, APreloadingProxyShowsItsStreamOnlyAfterAMutedPlayAPauseAndASeekToItsStart)
{
    Leaf &leaf = wrap(true);
    EXPECT_EQ(leaf.calls, std::vector<QString>{QStringLiteral("load")}); // loading starts when the proxy is made
    EXPECT_EQ(proxy->loadState(), LoadState::Loading);
    leaf.gain(kPlayable);
    leaf.become(LoadState::Ready);
    // The leaf is ready and fully capable by now, yet the proxy still shows Loading, Load alone
    // and no duration.
    EXPECT_EQ(proxy->loadState(), LoadState::Loading);
    EXPECT_EQ(proxy->capabilities(), Capabilities(Capability::Load));
    EXPECT_EQ(proxy->duration(), Element::kUnknown);
    // One millisecond short of the 500 ms muted play; the next advance of 1 completes it.
    scheduler.advance(499);
    EXPECT_EQ(proxy->loadState(), LoadState::Loading);
    EXPECT_TRUE(leaf.isMuted());
    scheduler.advance(1);
    EXPECT_EQ(proxy->loadState(), LoadState::Ready);
    EXPECT_EQ(proxy->capabilities(), kPlayable);
    EXPECT_EQ(proxy->duration(), 10000);
    const std::vector<QString> preload{QStringLiteral("load"),
                                       QStringLiteral("mute"),
                                       QStringLiteral("seek 0"),
                                       QStringLiteral("play"),
                                       QStringLiteral("pause"),
                                       QStringLiteral("seek 0"),
                                       QStringLiteral("unmute")};
    // Only the first seven calls are compared; what the proxy passes on after the preload is left
    // open.
    EXPECT_EQ(std::vector<QString>(leaf.calls.begin(), leaf.calls.begin() + 7), preload);
    EXPECT_FALSE(leaf.isMuted()); // heard again
}

TEST_F(ProxyTest, TheSoundIsLeftAsItWasAndTheComposedMuteTakesOver)
{
    Leaf &leaf = wrap(true, kPlayable);
    // Muted on the stream itself before the preload, which must therefore not end by unmuting it.
    leaf.setMuted(true);
    proxy->setMuted(true); // the player's, held while the proxy hides the sound
    leaf.become(LoadState::Ready);
    scheduler.advance(500);
    ASSERT_EQ(proxy->loadState(), LoadState::Ready);
    EXPECT_TRUE(leaf.isMuted());
    // Once the proxy is ready its own mute reaches the leaf, and replaces the one set there
    // directly.
    proxy->setMuted(false);
    EXPECT_FALSE(leaf.isMuted());
}

TEST_F(ProxyTest, ALateSeekCapabilityIsWaitedForAndLoadErrorsPassAtOnce)
{
    // Without Seek the preload can play and pause but not return to the start, so at 500 ms it
    // stops after the pause, still Loading.
    Leaf &leaf = wrap(true, Capability::Load | Capability::Play | Capability::Pause);
    leaf.become(LoadState::Ready);
    scheduler.advance(500);
    EXPECT_EQ(proxy->loadState(), LoadState::Loading);
    EXPECT_EQ(leaf.calls.back(), QStringLiteral("pause"));
    // The capability signal alone finishes the preload: the clock is not advanced between here and
    // Ready.
    leaf.gain(Capability::Seek | Capability::Time);
    EXPECT_EQ(leaf.calls.back(), QStringLiteral("unmute"));
    EXPECT_EQ(proxy->loadState(), LoadState::Ready);

    Leaf &failing = wrap(true);
    failing.become(LoadState::PlaybackError);
    EXPECT_EQ(proxy->loadState(), LoadState::PlaybackError);

    // A stream that fails during its muted play stays failed, paused and with its sound back.
    Leaf &lost = wrap(true, kPlayable);
    lost.become(LoadState::Ready);
    // 200 ms into the 500 ms muted play, so the failure arrives while the leaf is playing and
    // muted.
    scheduler.advance(200);
    lost.become(LoadState::PlaybackError);
    EXPECT_EQ(proxy->loadState(), LoadState::PlaybackError);
    EXPECT_EQ(std::vector<QString>(lost.calls.end() - 2, lost.calls.end()),
              (std::vector<QString>{QStringLiteral("pause"), QStringLiteral("unmute")}));
    // Well past the 500 ms mark, to show that the interrupted wait does not turn the failure into
    // Ready later.
    scheduler.advance(1000);
    EXPECT_EQ(proxy->loadState(), LoadState::PlaybackError);
    // The leaf still has Play; it is the proxy that goes on hiding it.
    EXPECT_FALSE(proxy->has(Capability::Play));

    Leaf &silent = wrap(true); // nothing to play: ready as soon as it is
    silent.become(LoadState::Ready);
    EXPECT_EQ(proxy->loadState(), LoadState::Ready);
}

TEST_F(ProxyTest, ThePlainFormWaitsTwoSecondsAndLoadsWhenItsCompositionDoes)
{
    SerialElement track;
    // Loaded while empty, so that a child appended later is loaded on being appended.
    track.load();
    Leaf &leaf = wrap(false, kPlayable);
    EXPECT_TRUE(leaf.calls.empty());
    // The track takes ownership below and leaves the fixture's pointer null, so the proxy is
    // reached through this one.
    Element *raw = proxy.get();
    track.append(std::unique_ptr<Element>(proxy.release()));
    EXPECT_EQ(leaf.calls, std::vector<QString>{QStringLiteral("load")});
    leaf.become(LoadState::Ready);
    scheduler.advance(1999);
    EXPECT_EQ(raw->loadState(), LoadState::Loading);
    // The track cannot tell its length while its only child hides its own; at 2000 ms both become
    // known together.
    EXPECT_EQ(track.duration(), Element::kUnknown);
    scheduler.advance(1);
    EXPECT_EQ(raw->loadState(), LoadState::Ready);
    EXPECT_EQ(track.loadState(), LoadState::Ready);
    EXPECT_EQ(track.duration(), 10000);
}

} // namespace

#include "ProxyTest.moc"
