#pragma once

// Encodes the pictures of a camera for publishing, as Sorenson H.263 or
// H.264 video tags (H.264 opens with its decoder configuration). The camera may deliver more pictures than the stream
// wants: pictures are dropped here to reach the frame rate, and on the worker, which keeps only the newest waiting
// picture, when encoding falls behind. Tags come back on the interface thread with their time in milliseconds since the
// first one.

#include <QObject>
#include <QSize>
#include <QVideoFrame>

#include <memory>

namespace device {
class Scheduler;
}

namespace media {

struct EncoderSettings
{
    QSize size{324, 243};
    int framesPerSecond = 15;
    int bandwidth = 25600;      // bytes a second; 0 leaves the size to the quality
    int quality = 0;            // 1 to 100 holds the picture quality; 0 lets it vary to hold the bandwidth
    int keyFrameInterval = 150; // pictures from one key frame to the next
    bool h264 = false;          // H.264 (baseline, no delay) in place of Sorenson H.263
    int h264Level = 0;          // the H.264 level the stream declares, times ten (10 is level 1); 0: the encoder's

    bool operator==(const EncoderSettings &) const = default;
};

class VideoEncoder : public QObject
{
    Q_OBJECT

public:
    explicit VideoEncoder(device::Scheduler &scheduler, QObject *parent = nullptr);
    ~VideoEncoder() override;

    // Takes effect at the next picture, which is then a key frame.
    void configure(QSize size, int framesPerSecond, int bandwidth, int quality, int keyFrameInterval);
    void configure(const EncoderSettings &settings);
    EncoderSettings settings() const { return m_settings; }

    // A picture of the camera, taken now.
    void encode(const QVideoFrame &frame);

Q_SIGNALS:
    // `payload` is a video tag body: frame type and codec, then the picture.
    void tagEncoded(qint64 ms, const QByteArray &payload);

private:
    class Worker;

    device::Scheduler &m_scheduler;
    std::unique_ptr<Worker> m_worker;
    EncoderSettings m_settings;
    qint64 m_startMs = -1;
    double m_nextDueMs = 0;
};

} // namespace media
