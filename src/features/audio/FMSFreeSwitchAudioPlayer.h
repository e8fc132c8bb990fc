#pragma once

// The listen-online player: plays the phone bridge's live mix, the stream
// "audio_chat", on the meeting's connection, audio only and without a
// buffer, through the device's speakers. Without a connection when it is
// made it holds no stream and does nothing.

#include <QObject>
#include <QPointer>

#include <memory>

namespace media {
class AudioPlayer;
}
namespace rtmp {
class Connection;
class Stream;
} // namespace rtmp

namespace audio {

class FMSFreeSwitchAudioPlayer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
public:
    static constexpr QStringView STREAM_NAME = u"audio_chat";

    // On the model's connection, when it is connected.
    explicit FMSFreeSwitchAudioPlayer(QObject *parent = nullptr);
    // On `connection` when it is connected (none: no stream).
    FMSFreeSwitchAudioPlayer(rtmp::Connection *connection, QObject *parent);
    ~FMSFreeSwitchAudioPlayer() override;

    void play();
    void stop();
    bool isPlaying() const { return m_isPlaying; }
    bool hasStream() const { return bool(m_stream); }
    media::AudioPlayer *output() const { return m_output.get(); }
    // Sound messages that arrived while playing, for the log and for tests.
    qint64 receivedMessages() const { return m_received; }

Q_SIGNALS:
    void isPlayingChanged();

private:
    void onStatus(const QString &code);

    std::unique_ptr<rtmp::Stream> m_stream;
    std::unique_ptr<media::AudioPlayer> m_output;
    bool m_isPlaying = false;
    qint64 m_received = 0;
};

} // namespace audio
