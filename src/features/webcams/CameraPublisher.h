#pragma once

// Publishes the own camera's pictures on a stream, as Sorenson H.263 at the
// camera's settings. It follows the settings as they change, so a new preset
// or a lowered bandwidth reaches the encoder at the next picture. Pictures are
// dropped rather than queued: by the encoder when it falls behind, and here
// while the connection has not sent on what went before.

#include <QObject>
#include <QPointer>

namespace device {
class Scheduler;
}
namespace media {
class VideoEncoder;
}
namespace rtmp {
class Stream;
}

namespace devices {
class LocalCamera;
}

namespace webcams {

class CameraPublisher : public QObject
{
    Q_OBJECT

public:
    // Starts the camera, if it does not run yet, and sends its pictures on `stream`.
    CameraPublisher(device::Scheduler &scheduler, devices::LocalCamera &camera, rtmp::Stream &stream,
                    QObject *parent = nullptr);
    ~CameraPublisher() override;

    // Goes on from another camera on the same stream: the pictures keep their
    // clock, so those who watch see the new camera without a gap.
    void setCamera(devices::LocalCamera &camera);

    // Bytes waiting on the connection past which pictures are skipped: half a
    // second of the camera's bandwidth, and never less than this.
    static constexpr qint64 kMinBacklogBytes = 16 * 1024;
    qint64 backlogLimit() const;

    int picturesSent() const { return m_sent; }

private:
    void follow(devices::LocalCamera &camera);

    QPointer<devices::LocalCamera> m_camera;
    QPointer<rtmp::Stream> m_stream;
    std::unique_ptr<media::VideoEncoder> m_encoder;
    int m_sent = 0;
};

} // namespace webcams
