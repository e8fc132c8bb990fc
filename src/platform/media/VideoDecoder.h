#pragma once

// Plays the video of one live stream into a video surface. Tags go to a worker
// thread behind a bounded queue; the worker decodes them and keeps at most
// three finished pictures, dropping the oldest, and the interface thread shows
// only the newest, so a slow surface or a burst of tags never makes the
// picture fall behind the stream.

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QVideoSink>

#include <memory>

namespace media {

class VideoDecoder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QSize pictureSize READ pictureSize NOTIFY pictureSizeChanged)

public:
    explicit VideoDecoder(QObject *parent = nullptr);
    ~VideoDecoder() override;

    // One video message of the stream: its time in milliseconds and its tag body.
    void feed(qint64 ms, const QByteArray &payload);
    // One that is not to be shown, decoded all the same since the pictures after it are made from it.
    void decodeOnly(qint64 ms, const QByteArray &payload);
    // Starts the stream afresh: what waits is dropped and the next picture needs a key frame.
    void reset();

    void setVideoSink(QVideoSink *sink);
    QVideoSink *videoSink() const { return m_sink; }

    // The size of the last picture shown; empty before the first.
    QSize pictureSize() const { return m_pictureSize; }

Q_SIGNALS:
    void pictureSizeChanged(QSize size);
    // A picture has just gone to the sink.
    void pictureShown();

private:
    class Worker;
    void showNewest();

    std::unique_ptr<Worker> m_worker;
    QPointer<QVideoSink> m_sink;
    QSize m_pictureSize;
};

} // namespace media
