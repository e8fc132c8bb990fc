#pragma once

// Where the recorded media of one element are seen and heard. The streams
// inside the element hand their media to the container: the pictures are
// decoded into the video sink that a view attaches, the sound plays on the
// default output. A view lays the picture out by the container's size, or
// over its whole area when the container fills its parent. A stream belongs
// to the innermost container made over it, so a track's container keeps its
// streams when a container is later made over the whole composition.

#include "platform/composition/Element.h"
#include "platform/composition/MediaSink.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QSizeF>
#include <QVideoSink>

#include <memory>

namespace media {
class AudioPlayer;
class VideoDecoder;
} // namespace media

namespace composition {

class MediaContainer : public QObject, public MediaSink
{
    Q_OBJECT
    Q_PROPERTY(QSizeF size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(bool fillsParent READ fillsParent CONSTANT)
    Q_PROPERTY(QVideoSink *videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)
    Q_PROPERTY(QSize pictureSize READ pictureSize NOTIFY pictureSizeChanged)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY hasPictureChanged)

public:
    // `element` is owned by its composition; the container follows it while it lives.
    MediaContainer(Element *element, QSizeF size, bool fillsParent, QObject *parent = nullptr);
    ~MediaContainer() override;

    Element *element() const { return m_element; }
    QSizeF size() const { return m_size; }
    void setSize(QSizeF size);
    bool fillsParent() const { return m_fillsParent; }

    QVideoSink *videoSink() const { return m_sink; }
    void setVideoSink(QVideoSink *sink);
    // The size of the last picture shown; empty before the first.
    QSize pictureSize() const;
    // Whether the sink shows a picture of the stream's present place: false
    // from a jump, or a change of sink, until the next picture, since a sink
    // holds the last one from before or none.
    bool hasPicture() const { return m_hasPicture; }

    // Takes the streams inside the element that no container has yet; the
    // container does this when it is made, and again for streams added later.
    void claimStreams();

    void video(qint64 ms, const QByteArray &payload, bool present) override;
    void audio(qint64 ms, const QByteArray &payload, bool present) override;
    void discontinuity() override;
    void audioLevel(qreal level) override;

Q_SIGNALS:
    void sizeChanged();
    void videoSinkChanged();
    void pictureSizeChanged();
    void hasPictureChanged();

private:
    media::VideoDecoder &pictures();
    media::AudioPlayer &sound();
    void setHasPicture(bool has);

    QPointer<Element> m_element;
    QSizeF m_size;
    bool m_fillsParent;
    QPointer<QVideoSink> m_sink;
    // Made at the first picture and the first sound, so that a track without either holds no worker.
    std::unique_ptr<media::VideoDecoder> m_decoder;
    bool m_hasPicture = false;
    std::unique_ptr<media::AudioPlayer> m_sound;
    qreal m_level = 1;
};

} // namespace composition
