// Listening online end to end: FFmpeg publishes a tone as the bridge's live
// mix on the local service, and the listen-online player plays it over the
// program's own connection until it is stopped.

#include "QtPrinters.h"
#include "ServiceProcess.h"
#include "Tone.h"
#include "features/audio/FMSFreeSwitchAudioPlayer.h"
#include "platform/device/QtScheduler.h"
#include "platform/rtmp/Connection.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::ServiceProcess;
using testing_support::Tone;
using testing_support::waitFor;

namespace {

TEST(ListenOnline, PlaysTheLiveMixThatFfmpegPublishesUntilStopped)
{
    ServiceProcess service;
    ASSERT_TRUE(service.start()) << service.error().toStdString();

    Tone tone(service.rtmpPort());
    ASSERT_TRUE(tone.started());
    ASSERT_TRUE(waitFor([&] { return service.log().contains(u"audio_chat"_s); }, 20'000))
        << service.log().toStdString();

    device::QtScheduler scheduler;
    rtmp::Connection connection(scheduler);
    connection.connectTo(QUrl(u"rtmp://127.0.0.1:%1/VelmoraV1/demo/1"_s.arg(service.rtmpPort())),
                         {u"Lis"_s, u"lis@example.org"_s, 5.0, 3.0, true, u"127.0.0.1"_s, u"android_tablet"_s});
    ASSERT_TRUE(waitFor([&] { return connection.connected(); }, 10'000));

    audio::FMSFreeSwitchAudioPlayer player(&connection, nullptr);
    ASSERT_TRUE(player.hasStream());
    player.play();
    ASSERT_TRUE(waitFor([&] { return player.isPlaying() && player.receivedMessages() > 20; }, 10'000))
        << service.log().toStdString();

    player.stop();
    QTest::qWait(300); // what was already on its way
    const qint64 atStop = player.receivedMessages();
    QTest::qWait(700);
    EXPECT_LE(player.receivedMessages() - atStop, 2) << "the mix stops reaching a player that stopped";
}

TEST(ListenOnline, WithoutAConnectionThePlayerHoldsNoStream)
{
    audio::FMSFreeSwitchAudioPlayer player(nullptr, nullptr);
    player.play();
    player.stop();
    EXPECT_FALSE(player.hasStream());
    EXPECT_FALSE(player.isPlaying());
}

} // namespace
