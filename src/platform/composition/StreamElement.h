#pragma once

// A recorded stream on the media server, played from its clip start for its
// duration. Its duration is the one given, else the stream's own from its
// metadata, less the clip start. Loading plays the stream up to its
// metadata and pauses it; while the clock is within the element and the
// player plays, the stream plays from the matching place, and its media is
// handed to the sink as the clock reaches it. A stream that the server does
// not have fails to load and keeps its given length, as a gap would; so does
// one whose media server cannot be reached. A server that goes away while
// the stream plays leaves the rest of its time silent, so the clock runs on.

#include "platform/composition/Element.h"
#include "platform/composition/MediaError.h"

#include <QPointer>
#include <QString>

#include <deque>
#include <functional>
#include <memory>

namespace amf {
class Value;
}

namespace rtmp {
class Connection;
class Stream;
} // namespace rtmp

namespace composition {

class MediaSink;
struct StreamingURLResource;

class StreamElement final : public Element
{
    Q_OBJECT
public:
    StreamElement(rtmp::Connection &connection, const QString &name, qint64 clipStartMs, qint64 durationMs = kUnknown,
                  QObject *parent = nullptr);
    ~StreamElement() override;

    QString name() const { return m_name; }
    qint64 clipStart() const { return m_clipStart; }
    // The sink is used while `context` lives.
    void setSink(QObject *context, MediaSink *sink);
    bool hasSink() const { return m_sinkContext && m_sink; }
    // How far ahead of the clock the server is asked to send.
    void setBufferTime(quint32 ms) override;
    // The status code that ended loading in failure, if any.
    QString failure() const { return m_failure; }

    // The address the element was made from; empty once cleared.
    const StreamingURLResource &resource() const { return *m_resource; }
    void setResource(const StreamingURLResource &resource);
    // Picture settings for whoever shows the stream: smoothing when scaled, and the deblocking filter (0: the
    // decoder's).
    bool smoothing() const { return m_smoothing; }
    void setSmoothing(bool on) { m_smoothing = on; }
    int deblocking() const { return m_deblocking; }
    void setDeblocking(int filter) { m_deblocking = filter; }

    void setVolume(qreal volume) override;
    void setMuted(bool muted) override;

    qint64 duration() const override { return m_duration; }
    Capabilities capabilities() const override;
    void load() override;
    void seekTo(qint64 ms) override;
    void advanceTo(qint64 ms) override;
    void setPlaying(bool playing) override;
    bool isBuffering() const override;

    // Payloads held at most, waiting for the clock.
    static constexpr std::size_t kMaxHeld = 4096;
    // How long a server may take to answer the first play before the stream counts as failed.
    static constexpr int kLoadTimeoutMs = 15000;

Q_SIGNALS:
    void mediaError(const composition::MediaError &error);

private:
    struct Held
    {
        bool video = false;
        qint64 ms = 0;
        QByteArray payload;
    };

    void startLoading();
    void onConnectionStatus(const amf::Value &info);
    void applyAudioLevel();
    void onStatus(const amf::Value &info);
    void onMetaData(const amf::Value &meta);
    void onMedia(bool video, quint32 ms, const QByteArray &payload);
    void becomeReady();
    void fail(const QString &code, MediaError::Id id, const QString &description = {});
    void finishLoadingAtEnd();
    // Makes the server's stream match the clock and the play state.
    void follow(bool jumped);
    void startAt(qint64 streamMs);
    void hold();
    void release();
    void setBuffering(bool buffering);
    bool isOn() const;

    QPointer<rtmp::Connection> m_connection;
    std::unique_ptr<rtmp::Stream> m_stream;
    QString m_name;
    qint64 m_clipStart;
    qint64 m_duration;
    bool m_durationGiven;
    quint32 m_bufferMs = 3000;
    QPointer<QObject> m_sinkContext;
    MediaSink *m_sink = nullptr;
    QString m_failure;
    std::unique_ptr<StreamingURLResource> m_resource;
    bool m_smoothing = false;
    int m_deblocking = 0;
    bool m_waitingForConnection = false;
    bool m_connectionEnded = false;
    quint64 m_loadTimer = 0;
    bool m_audio = false;
    bool m_visual = false;

    qint64 m_at = -1;             // the clock on this element's timeline
    bool m_playing = false;       // the player plays
    bool m_serverPlaying = false; // the server sends, or was asked to
    bool m_accepting = false;     // the answer to the last play, seek or unpause has come
    bool m_ended = false;         // the server has sent all there is from the last start
    bool m_buffering = false;
    QString m_awaited;      // the status code that opens the way for media
    qint64 m_target = 0;    // the stream time asked for last
    qint64 m_received = -1; // the latest stream time received since then
    std::deque<Held> m_held;
};

// Calls `visit` for each stream element in `root`'s tree, through compositions and proxies.
void forEachStream(Element &root, const std::function<void(StreamElement &)> &visit);

} // namespace composition
