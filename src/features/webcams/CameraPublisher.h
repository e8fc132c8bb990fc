#pragma once

// Publishes the own camera's pictures on a stream, as Sorenson H.263 at the
// camera's settings. It follows the settings as they change, so a new preset
// or a lowered bandwidth reaches the encoder at the next picture; the encoder
// drops pictures rather than letting them queue.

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

    int picturesSent() const { return m_sent; }

private:
    QPointer<devices::LocalCamera> m_camera;
    QPointer<rtmp::Stream> m_stream;
    std::unique_ptr<media::VideoEncoder> m_encoder;
    int m_sent = 0;
};

} // namespace webcams
