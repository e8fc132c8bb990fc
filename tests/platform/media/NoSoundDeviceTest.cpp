// Without a sound server the player says so and the rest goes on.

#include "platform/media/AudioPlayer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(AudioPlayer, GoesOnWithoutASoundDevice)
{
    const QTemporaryDir dir;
    // Nothing listens in this fresh folder, so connecting fails even on a desktop with a running
    // server. It must be set before the player exists.
    qputenv("PULSE_SERVER", QByteArray("unix:" + dir.path().toUtf8() + "/nothing-here"));
    // Static because a message handler is a plain function pointer, so the lambda cannot capture a
    // local list.
    static QStringList warnings;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtWarningMsg)
                warnings.append(text);
        });
    {
        media::AudioPlayer player;
        const QByteArray aLaw = QByteArray("\x72", 1) + QByteArray(800, '\x55');
        for (int i = 0; i < 10; ++i)
            player.feed(i * 100, aLaw);
        player.setVolume(0.5);
        player.stop();
        EXPECT_FALSE(player.hasOutput());
    }
    // The inner block has destroyed the player by now, so warnings from its destructor are
    // collected too.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.contains(QStringLiteral("No sound output device; the meeting's sound is not played")))
        << warnings.join(u'\n').toStdString();
}
