/*
 * Plays one RTMP stream as a timed element, between a server that answers late and a clock it does
 * not own. load() starts the stream to learn what it holds, and becomeReady() pauses it until the
 * clock is on the element. After that seekTo, advanceTo and setPlaying reach the server through
 * follow() or startAt(), and m_accepting stays false from a new request until the awaited status
 * code arrives. Accepted media waits in m_held, and release() hands it to the sink as m_at reaches
 * it. isBuffering() is worked out from this state, and setBuffering() announces its changes.
 */
#include "platform/composition/StreamElement.h"

#include "platform/amf/Value.h"
#include "platform/composition/CompositeElement.h"
#include "platform/composition/Logging.h"
#include "platform/composition/MediaFactory.h"
#include "platform/composition/MediaSink.h"
#include "platform/composition/ProxyElement.h"
#include "platform/rtmp/Connection.h"
#include "platform/rtmp/Stream.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace composition {

namespace {

constexpr auto kPlayStart = u"NetStream.Play.Start";
constexpr auto kSeekNotify = u"NetStream.Seek.Notify";
constexpr auto kUnpauseNotify = u"NetStream.Unpause.Notify";

bool isEnd(const QString &code) { return code == u"NetStream.Play.Complete" || code == u"NetStream.Play.Stop"; }

bool endsConnection(const QString &code)
{
    return code == QStringView(rtmp::StatusCode::ConnectFailed) ||
        code == QStringView(rtmp::StatusCode::ConnectRejected) || code == QStringView(rtmp::StatusCode::ConnectClosed);
}

} // namespace

// Listening begins here and not in load(), so a connection that fails before loading is asked for
// still fails the element. A negative duration means unknown, and a negative clip start counts as
// 0.
StreamElement::StreamElement(rtmp::Connection &connection, const QString &name, qint64 clipStartMs, qint64 durationMs,
                             QObject *parent)
    : Element(parent), m_connection(&connection), m_name(name), m_clipStart(std::max<qint64>(0, clipStartMs)),
      m_duration(durationMs < 0 ? kUnknown : durationMs), m_durationGiven(durationMs >= 0),
      m_resource(std::make_unique<StreamingURLResource>())
{
    connect(&connection, &rtmp::Connection::status, this, &StreamElement::onConnectionStatus);
}

StreamElement::~StreamElement() = default;

void StreamElement::setSink(QObject *context, MediaSink *sink)
{
    m_sinkContext = context;
    m_sink = sink;
    applyAudioLevel();
}

void StreamElement::setResource(const StreamingURLResource &resource) { *m_resource = resource; }

void StreamElement::setBufferTime(quint32 ms)
{
    m_bufferMs = ms;
    if (m_stream)
        m_stream->setBufferTime(ms);
}

void StreamElement::setVolume(qreal volume)
{
    Element::setVolume(volume);
    applyAudioLevel();
}

void StreamElement::setMuted(bool muted)
{
    Element::setMuted(muted);
    applyAudioLevel();
}

void StreamElement::applyAudioLevel()
{
    if (m_sinkContext && m_sink)
        m_sink->audioLevel(isMuted() ? 0 : volume());
}

Capabilities StreamElement::capabilities() const
{
    constexpr Capabilities timed = Capability::Play | Capability::Pause | Capability::Seek | Capability::Time;
    switch (loadState()) {
    case LoadState::Ready: {
        Capabilities own = Capability::Load | timed | Capability::Buffer;
        own.setFlag(Capability::Audio, m_audio);
        own.setFlag(Capability::Visual, m_visual);
        return own;
    }
    case LoadState::PlaybackError:
        return Capability::Load | timed; // it lets its time pass, as a gap would
    default:
        return Capability::Load;
    }
}

void StreamElement::load()
{
    if (loadState() != LoadState::Uninitialised)
        return;
    if (!m_connection || m_connectionEnded) {
        fail(QString::fromUtf16(rtmp::StatusCode::ConnectFailed),
             MediaError::ConnectionFailed,
             u"the media server cannot be reached"_s);
        return;
    }
    setLoadState(LoadState::Loading);
    // A server that takes the connection but never answers must not hold the composition for ever.
    m_loadTimer = m_connection->scheduler().after(this, kLoadTimeoutMs, [this] {
        m_loadTimer = 0;
        // fail() leaves the timer running, so it can fire after the outcome is known; only a
        // stream still loading is failed here.
        if (loadState() == LoadState::Loading)
            fail(u"NetStream.Play.Failed"_s, MediaError::PlayFailed, u"the media server did not answer"_s);
    });
    if (m_connection->connected())
        startLoading();
    else
        m_waitingForConnection = true;
}

void StreamElement::onConnectionStatus(const amf::Value &info)
{
    const QString code = info[u"code"].toString();
    if (code == QStringView(rtmp::StatusCode::ConnectSuccess)) {
        // The flag is read and cleared in one step, so a repeated success does not create a second
        // stream.
        if (std::exchange(m_waitingForConnection, false) && loadState() == LoadState::Loading)
            startLoading();
        return;
    }
    if (!endsConnection(code) || m_connectionEnded)
        return;
    m_connectionEnded = true;
    m_waitingForConnection = false;
    const QString description = info[u"description"].toString();
    if (loadState() == LoadState::Loading || loadState() == LoadState::Uninitialised) {
        fail(code, MediaError::ConnectionFailed, description);
        return;
    }
    if (loadState() != LoadState::Ready)
        return;
    // The rest of the element's time passes in silence: nothing more can come.
    qCWarning(lcComposition) << "stream" << m_name << "lost its media server:" << code << description;
    m_ended = true;
    m_serverPlaying = false;
    m_held.clear();
    setBuffering(isBuffering());
    Q_EMIT mediaError(MediaError{MediaError::ConnectionLost, code, description});
}

void StreamElement::startLoading()
{
    m_stream = std::make_unique<rtmp::Stream>(*m_connection);
    m_stream->setBufferTime(m_bufferMs);
    connect(m_stream.get(), &rtmp::Stream::status, this, &StreamElement::onStatus);
    connect(
        m_stream.get(), &rtmp::Stream::data, this, [this](const QString &name, const std::vector<amf::Value> &args) {
            if (name == u"onMetaData" && !args.empty())
                onMetaData(args.front());
        });
    connect(m_stream.get(), &rtmp::Stream::video, this, [this](quint32 ms, const QByteArray &payload) {
        onMedia(true, ms, payload);
    });
    connect(m_stream.get(), &rtmp::Stream::audio, this, [this](quint32 ms, const QByteArray &payload) {
        onMedia(false, ms, payload);
    });
    m_awaited = QString::fromUtf16(kPlayStart);
    m_serverPlaying = true;
    m_stream->play(m_name, double(m_clipStart));
}

void StreamElement::onStatus(const amf::Value &info)
{
    const QString code = info[u"code"].toString();
    const LoadState state = loadState();
    if (state == LoadState::PlaybackError)
        return;
    if (code == m_awaited) {
        // The server has answered the latest request, so what follows belongs to the new place:
        // media is let in and the record of received time starts afresh.
        m_accepting = true;
        m_ended = false;
        m_received = -1;
        m_awaited.clear();
        // With a given duration the start answer is enough to be ready; otherwise onMetaData() or
        // the stream's end must supply one.
        if (state == LoadState::Loading && m_durationGiven)
            becomeReady();
    } else if (info[u"level"].toString() == u"error" || code == u"NetStream.Play.StreamNotFound") {
        if (state == LoadState::Loading) {
            fail(code,
                 code == u"NetStream.Play.StreamNotFound" ? MediaError::StreamNotFound : MediaError::PlayFailed,
                 info[u"description"].toString());
            return;
        }
        // A failed seek leaves nothing to wait for: the clock goes on over the rest of the segment.
        qCWarning(lcComposition) << "stream" << m_name << "reports" << code;
        m_ended = true;
    } else if (isEnd(code) && m_accepting) {
        // The m_accepting test passes over an end that arrives before the awaited answer, since it
        // belongs to the earlier position.
        m_ended = true;
        if (state == LoadState::Loading)
            finishLoadingAtEnd();
    }
    setBuffering(isBuffering());
}

void StreamElement::onMetaData(const amf::Value &meta)
{
    if (loadState() != LoadState::Loading)
        return;
    m_visual = meta.contains(u"videocodecid") || meta.contains(u"width");
    m_audio = meta.contains(u"audiocodecid") || meta.contains(u"audiosamplerate");
    if (!m_durationGiven) {
        const double seconds = meta[u"duration"].toNumber();
        if (!std::isfinite(seconds) || seconds <= 0)
            return; // the stream's end will tell
        // A file of 12.5 s with a clip start of 2000 lasts 10500 ms; a clip start past the end
        // gives 0.
        m_duration = std::max<qint64>(0, std::llround(seconds * 1000) - m_clipStart);
    }
    becomeReady();
}

void StreamElement::finishLoadingAtEnd()
{
    // The latest media time stands in for the missing duration: 8000 received with a clip start of
    // 3000 makes 5000 ms. If no media came, m_received is -1 and the result is 0.
    if (!m_durationGiven)
        m_duration = std::max<qint64>(0, m_received - m_clipStart);
    becomeReady();
}

void StreamElement::becomeReady()
{
    if (m_connection)
        m_connection->scheduler().cancel(m_loadTimer);
    m_loadTimer = 0;
    // The pause and the resets come before the signals, since a listener may start playing from
    // within them, as Player does with autoplay, and startAt() chooses its request by
    // m_serverPlaying.
    m_stream->pause(true, double(m_clipStart));
    m_serverPlaying = false;
    m_accepting = false;
    m_awaited.clear();
    m_held.clear();
    setLoadState(LoadState::Ready);
    Q_EMIT durationChanged();
    Q_EMIT capabilitiesChanged();
    // The clock may have entered the element while it was loading; if it is playing, the stream
    // then starts at once.
    follow(true);
}

void StreamElement::fail(const QString &code, MediaError::Id id, const QString &description)
{
    qCWarning(lcComposition) << "stream" << m_name << "cannot be played:" << code << "- its time stays as a gap";
    m_failure = code;
    // An unknown length becomes 0, so the failed stream takes no time; a given length stays.
    if (!m_durationGiven)
        m_duration = 0;
    m_held.clear();
    m_stream.reset();
    m_serverPlaying = false;
    setLoadState(LoadState::PlaybackError);
    Q_EMIT durationChanged();
    Q_EMIT capabilitiesChanged();
    setBuffering(false);
    Q_EMIT mediaError(MediaError{id, code, description});
}

bool StreamElement::isOn() const { return loadState() == LoadState::Ready && isWithin(m_at, m_duration); }

// Makes the server match the clock: running while the element is on and playing, paused otherwise.
// `jumped` says that a running stream must be moved to m_at with a new request; without it, a
// stream that already runs is left alone.
void StreamElement::follow(bool jumped)
{
    if (loadState() != LoadState::Ready || m_connectionEnded)
        return;
    if (isOn() && m_playing) {
        if (jumped || !m_serverPlaying)
            startAt(m_clipStart + m_at);
    } else if (m_serverPlaying) {
        // m_at is negative before the element begins, and the pause is then placed at the clip
        // start.
        m_stream->pause(true, double(m_clipStart + std::max<qint64>(0, m_at)));
        m_serverPlaying = false;
        m_accepting = false;
        m_awaited.clear();
        m_held.clear();
    }
    setBuffering(isBuffering());
}

void StreamElement::startAt(qint64 streamMs)
{
    m_target = streamMs;
    m_received = -1;
    m_ended = false;
    m_accepting = false;
    m_held.clear();
    if (m_sinkContext && m_sink)
        m_sink->discontinuity();
    // Seek first even when paused: some files unpause where they stopped, whatever time is asked.
    m_stream->seek(double(streamMs));
    // A running stream confirms with the seek notice. A paused one is both sought and resumed, and
    // the unpause notice is awaited, so its seek notice alone does not let media in.
    if (m_serverPlaying) {
        m_awaited = QString::fromUtf16(kSeekNotify);
    } else {
        m_stream->pause(false, double(streamMs));
        m_awaited = QString::fromUtf16(kUnpauseNotify);
    }
    m_serverPlaying = true;
}

void StreamElement::seekTo(qint64 ms)
{
    m_at = ms;
    follow(true);
}

void StreamElement::advanceTo(qint64 ms)
{
    const bool wasOn = isOn();
    const bool fromBefore = m_at < 0;
    m_at = ms;
    // On a tick from -10 to 30 the first 30 ms are still presented; a start at 30 would hand them
    // over with `present` false.
    if (isOn() && !wasOn && fromBefore && m_playing && !m_connectionEnded) {
        // The clock ran into the element: it plays from its start, not from wherever the tick fell.
        startAt(m_clipStart);
        release();
    } else if (isOn() != wasOn)
        follow(true);
    else
        release();
    setBuffering(isBuffering());
}

void StreamElement::setPlaying(bool playing)
{
    if (playing == m_playing)
        return;
    m_playing = playing;
    follow(false);
}

void StreamElement::onMedia(bool video, quint32 ms, const QByteArray &payload)
{
    if (m_connectionEnded)
        return;
    (video ? m_visual : m_audio) = true;
    if (loadState() == LoadState::Loading) {
        // While loading, only the time is noted, for finishLoadingAtEnd(); the payload is not
        // kept, as becomeReady() goes back to the clip start.
        m_received = std::max<qint64>(m_received, ms);
        return;
    }
    // What the server sent before it answered the last request belongs to an earlier place.
    if (!m_accepting || !isOn())
        return;
    m_received = std::max<qint64>(m_received, ms);
    if (m_held.size() >= kMaxHeld) {
        qCWarning(lcComposition) << "stream" << m_name
                                 << "runs too far ahead of the clock; its oldest payload is dropped";
        m_held.pop_front();
    }
    m_held.push_back(Held{video, ms, payload});
    release();
    setBuffering(isBuffering());
}

// Hands over what is due in order of arrival and stops at the first payload ahead of the clock.
// With a clip start of 5000, m_target 7000 and m_at 2000, a payload at 6800 goes out at once with
// `present` false, one at 7000 is presented, and one at 7040 waits until m_at is 2040.
void StreamElement::release()
{
    QPointer<StreamElement> alive(this);
    while (!m_held.empty() && alive) {
        const Held &next = m_held.front();
        const bool present = next.ms >= m_target;
        if (present && next.ms - m_clipStart > m_at)
            break; // not yet: the clock has not reached it
        const Held held = std::move(m_held.front());
        m_held.pop_front();
        // Without a sink the due payloads are still taken off, so they do not pile up.
        if (!m_sinkContext || !m_sink)
            continue;
        if (held.video)
            m_sink->video(held.ms, held.payload, present);
        else
            m_sink->audio(held.ms, held.payload, present);
    }
}

// The clock has to wait while the element is on and playing and either the server's answer is
// outstanding or media lags behind. With a clip start of 5000 and m_at 2000, media up to 7000 is
// needed, so 6960 holds the clock. An ended stream or connection does not hold it, or the clock
// would wait for media that is not coming.
bool StreamElement::isBuffering() const
{
    return !m_connectionEnded && isOn() && m_playing && !m_ended && (!m_accepting || m_received < m_clipStart + m_at);
}

void StreamElement::setBuffering(bool buffering)
{
    // m_buffering is the value last announced, so this can be called after any change of state and
    // emits only when the answer turns.
    if (buffering == m_buffering)
        return;
    m_buffering = buffering;
    Q_EMIT bufferingChanged();
}

// Visits streams depth first, looking through proxies and composites. A proxy whose element has
// not arrived adds nothing, so a stream that comes later needs another walk.
void forEachStream(Element &root, const std::function<void(StreamElement &)> &visit)
{
    if (auto *stream = qobject_cast<StreamElement *>(&root)) {
        visit(*stream);
    } else if (auto *proxy = qobject_cast<ProxyElement *>(&root)) {
        if (proxy->element())
            forEachStream(*proxy->element(), visit);
    } else if (auto *composite = qobject_cast<CompositeElement *>(&root)) {
        for (const auto &child : composite->children())
            forEachStream(*child, visit);
    }
}

} // namespace composition
