/*
 * Subscribes to one live stream on an existing RTMP connection and passes its audio messages to a
 * local player. The constructor decides once whether there is a stream; without one, play and stop
 * return at once. The playing state follows the stream's status codes, not the calls to play or
 * stop.
 */
#include "FMSFreeSwitchAudioPlayer.h"

#include "platform/media/AudioPlayer.h"
#include "platform/rtmp/Connection.h"
#include "platform/rtmp/Stream.h"
#include "session/LogManager.h"
#include "session/PL_ModelLocator.h"
#include "session/PL_NetConnection.h"

using namespace Qt::StringLiterals;

namespace audio {

namespace {

rtmp::Connection *modelConnection()
{
    auto *connection =
        qobject_cast<session::PL_NetConnection *>(session::PL_ModelLocator::getInstance()->plNetConnection());
    return connection ? &connection->rtmpConnection() : nullptr;
}

} // namespace

FMSFreeSwitchAudioPlayer::FMSFreeSwitchAudioPlayer(QObject *parent)
    : FMSFreeSwitchAudioPlayer(modelConnection(), parent)
{}

FMSFreeSwitchAudioPlayer::FMSFreeSwitchAudioPlayer(rtmp::Connection *connection, QObject *parent) : QObject(parent)
{
    // The stream and its output are made together or not at all, so a later test of m_stream
    // covers m_output too. A connection that comes up afterwards is not picked up by this object.
    if (!connection || !connection->connected())
        return;
    m_stream = std::make_unique<rtmp::Stream>(*connection);
    m_output = std::make_unique<media::AudioPlayer>();
    QObject::connect(m_stream.get(), &rtmp::Stream::status, this, [this](const amf::Value &info) {
        onStatus(info[u"code"].toString());
    });
    // The messages carry their FLV tag bodies; the player decodes them on its worker.
    QObject::connect(m_stream.get(), &rtmp::Stream::audio, this, [this](quint32 ms, const QByteArray &payload) {
        ++m_received;
        m_output->feed(ms, payload);
    });
    m_stream->receiveVideo(false);
    m_stream->receiveAudio(true);
}

FMSFreeSwitchAudioPlayer::~FMSFreeSwitchAudioPlayer() = default;

void FMSFreeSwitchAudioPlayer::play()
{
    if (!m_stream)
        return;
    // Live only, and no buffer ahead of the sound.
    m_stream->setBufferTime(0);
    m_stream->play(STREAM_NAME.toString(), rtmp::Stream::kLiveOnly);
}

void FMSFreeSwitchAudioPlayer::stop()
{
    if (!m_stream)
        return;
    m_stream->closeStream();
    m_output->stop();
}

void FMSFreeSwitchAudioPlayer::onStatus(const QString &code)
{
    session::LogManager::debugLog(u"netStatus: "_s + code, u"FMSFreeSwitchAudioPlayer"_s);
    // Starting from the current state lets a code not listed below leave it unchanged, and the
    // signal goes out just for a real change.
    bool playing = m_isPlaying;
    if (code == u"NetStream.Play.Start")
        playing = true;
    else if (code == u"NetStream.Play.Stop" || code == u"NetStream.Play.StreamNotFound" ||
             code == u"NetStream.Play.Failed")
        playing = false;
    if (playing != m_isPlaying) {
        m_isPlaying = playing;
        Q_EMIT isPlayingChanged();
    }
}

} // namespace audio
