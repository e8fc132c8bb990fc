/*
 * Takes over the streams of an element as their sink and turns their messages into pictures and
 * sound. The decoder and the player are made on first use by pictures() and sound(), so the sink
 * and the level are kept here and applied when those are made.
 */
#include "platform/composition/MediaContainer.h"

#include "platform/composition/Element.h"
#include "platform/composition/StreamElement.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/VideoDecoder.h"

namespace composition {

MediaContainer::MediaContainer(Element *element, QSizeF size, bool fillsParent, QObject *parent)
    : QObject(parent), m_element(element), m_size(size), m_fillsParent(fillsParent)
{
    claimStreams();
}

// Defined here, where the decoder and player types are complete, as their unique_ptr members need.
MediaContainer::~MediaContainer() = default;

void MediaContainer::setSize(QSizeF size)
{
    if (size == m_size)
        return;
    m_size = size;
    Q_EMIT sizeChanged();
}

void MediaContainer::setVideoSink(QVideoSink *sink)
{
    if (sink == m_sink)
        return;
    m_sink = sink;
    if (m_decoder)
        m_decoder->setVideoSink(sink);
    // A new sink has nothing to show until the next picture.
    setHasPicture(false);
    Q_EMIT videoSinkChanged();
}

QSize MediaContainer::pictureSize() const { return m_decoder ? m_decoder->pictureSize() : QSize(); }

void MediaContainer::claimStreams()
{
    if (!m_element)
        return;
    forEachStream(*m_element, [this](StreamElement &stream) {
        // A stream that already has a sink is left alone, so repeated calls are harmless and an
        // inner container keeps its streams.
        if (!stream.hasSink())
            stream.setSink(this, this);
    });
}

void MediaContainer::video(qint64 ms, const QByteArray &payload, bool present)
{
    // Pictures that are not to be shown are still decoded, since later ones can depend on them.
    if (present)
        pictures().feed(ms, payload);
    else
        pictures().decodeOnly(ms, payload);
}

void MediaContainer::audio(qint64 ms, const QByteArray &payload, bool present)
{
    // Sound from before the asked place is not heard, and each message decodes on its own.
    if (present && m_level > 0)
        sound().feed(ms, payload);
}

void MediaContainer::discontinuity()
{
    setHasPicture(false);
    // Tests the members directly, because pictures() and sound() would create what is only to be
    // reset.
    if (m_decoder)
        m_decoder->reset();
    if (m_sound)
        m_sound->stop();
}

void MediaContainer::audioLevel(qreal level)
{
    // At level 0 audio() drops messages, so a silent stream never creates a player.
    m_level = level;
    if (m_sound)
        m_sound->setVolume(level);
}

media::VideoDecoder &MediaContainer::pictures()
{
    if (!m_decoder) {
        m_decoder = std::make_unique<media::VideoDecoder>();
        m_decoder->setVideoSink(m_sink);
        connect(m_decoder.get(), &media::VideoDecoder::pictureSizeChanged, this, &MediaContainer::pictureSizeChanged);
        connect(m_decoder.get(), &media::VideoDecoder::pictureShown, this, [this] { setHasPicture(true); });
    }
    return *m_decoder;
}

void MediaContainer::setHasPicture(bool has)
{
    if (has == m_hasPicture)
        return;
    m_hasPicture = has;
    Q_EMIT hasPictureChanged();
}

media::AudioPlayer &MediaContainer::sound()
{
    if (!m_sound) {
        m_sound = std::make_unique<media::AudioPlayer>();
        m_sound->setVolume(m_level);
    }
    return *m_sound;
}

} // namespace composition
