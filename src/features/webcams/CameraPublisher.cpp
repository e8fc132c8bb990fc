#include "features/webcams/CameraPublisher.h"

#include "features/devices/LocalCamera.h"
#include "platform/media/VideoEncoder.h"
#include "platform/rtmp/Stream.h"

namespace webcams {

CameraPublisher::CameraPublisher(device::Scheduler &scheduler, devices::LocalCamera &camera, rtmp::Stream &stream,
                                 QObject *parent)
    : QObject(parent), m_camera(&camera), m_stream(&stream), m_encoder(std::make_unique<media::VideoEncoder>(scheduler))
{
    m_encoder->configure(camera.settings());
    connect(
        &camera, &devices::LocalCamera::settingsChanged, this, [this] { m_encoder->configure(m_camera->settings()); });
    connect(&camera.device(), &media::Camera::frameCaptured, m_encoder.get(), &media::VideoEncoder::encode);
    connect(m_encoder.get(), &media::VideoEncoder::tagEncoded, this, [this](qint64 ms, const QByteArray &payload) {
        if (!m_stream)
            return;
        m_stream->sendVideo(quint32(ms), payload);
        ++m_sent;
    });
    camera.acquire();
}

CameraPublisher::~CameraPublisher()
{
    if (m_camera)
        m_camera->release();
}

} // namespace webcams
