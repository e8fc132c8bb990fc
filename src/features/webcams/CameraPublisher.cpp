/*
 * Joins a camera, an encoder and a stream: captured frames go into the encoder, and each finished
 * tag goes out on the stream under the encoder's own time. The encoder and stream outlive a change
 * of camera, which only moves the signal connections and the hold on the device.
 */
#include "features/webcams/CameraPublisher.h"

#include "features/devices/LocalCamera.h"
#include "platform/media/VideoEncoder.h"
#include "platform/rtmp/Stream.h"

#include <algorithm>

namespace webcams {

CameraPublisher::CameraPublisher(device::Scheduler &scheduler, devices::LocalCamera &camera, rtmp::Stream &stream,
                                 QObject *parent)
    : QObject(parent), m_stream(&stream), m_encoder(std::make_unique<media::VideoEncoder>(scheduler))
{
    connect(m_encoder.get(), &media::VideoEncoder::tagEncoded, this, [this](qint64 ms, const QByteArray &payload) {
        if (!m_stream)
            return;
        m_stream->sendVideo(quint32(ms), payload);
        ++m_sent;
    });
    follow(camera);
}

void CameraPublisher::setCamera(devices::LocalCamera &camera)
{
    if (m_camera == &camera)
        return;
    if (m_camera) {
        // follow() connects to the camera and to its device, so both are cut; otherwise the old
        // camera's frames would still reach the encoder.
        m_camera->disconnect(this);
        m_camera->device().disconnect(this);
        m_camera->release();
    }
    follow(camera);
}

void CameraPublisher::follow(devices::LocalCamera &camera)
{
    m_camera = &camera;
    m_encoder->configure(camera.settings());
    connect(
        &camera, &devices::LocalCamera::settingsChanged, this, [this] { m_encoder->configure(m_camera->settings()); });
    connect(&camera.device(), &media::Camera::frameCaptured, this, [this](const QVideoFrame &frame) {
        // A slow uplink leaves what was sent piling up: the picture is skipped,
        // not queued behind it, and the next one is coded from the last one sent.
        if (m_stream && m_stream->pendingBytes() > backlogLimit())
            return;
        m_encoder->encode(frame);
    });
    camera.acquire();
}

qint64 CameraPublisher::backlogLimit() const
{
    const int bandwidth = m_camera ? m_camera->settings().bandwidth : 0;
    // A bandwidth of 100000 gives a limit of 50000 bytes; 20000 would give 10000, so the minimum
    // of 16384 applies.
    return std::max<qint64>(kMinBacklogBytes, bandwidth / 2);
}

CameraPublisher::~CameraPublisher()
{
    if (m_camera)
        m_camera->release();
}

} // namespace webcams
