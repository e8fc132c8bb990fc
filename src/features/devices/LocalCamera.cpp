#include "features/devices/LocalCamera.h"

namespace devices {

LocalCamera::LocalCamera(int index, std::unique_ptr<media::Camera> camera, QObject *parent)
    : QObject(parent), m_index(index), m_camera(std::move(camera))
{
    m_camera->setParent(nullptr);
    m_camera->setCaptureMode(m_settings.size, m_settings.framesPerSecond);
}

LocalCamera::~LocalCamera()
{
    if (m_camera->isActive())
        m_camera->stop();
}

void LocalCamera::setQuality(int bandwidth, int quality)
{
    media::EncoderSettings next = m_settings;
    next.bandwidth = bandwidth;
    next.quality = quality;
    change(next);
}

void LocalCamera::setKeyFrameInterval(int frames)
{
    media::EncoderSettings next = m_settings;
    next.keyFrameInterval = frames;
    change(next);
}

void LocalCamera::setMode(QSize size, int framesPerSecond)
{
    media::EncoderSettings next = m_settings;
    next.size = size;
    next.framesPerSecond = framesPerSecond;
    if (next.size != m_settings.size || next.framesPerSecond != m_settings.framesPerSecond)
        m_camera->setCaptureMode(size, framesPerSecond);
    change(next);
}

void LocalCamera::acquire()
{
    if (m_users++ == 0)
        m_camera->start();
}

void LocalCamera::release()
{
    if (m_users == 0)
        return;
    if (--m_users == 0)
        m_camera->stop();
}

void LocalCamera::change(const media::EncoderSettings &settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    Q_EMIT settingsChanged();
}

} // namespace devices
