/*
 * Runs the capture device only while it has users and access is not muted. Taking a use, giving
 * one up and the access signal all end in run, which compares that wish with the device's state.
 * New settings all end in change, which signals only real differences.
 */
#include "features/devices/LocalCamera.h"

#include "features/devices/CameraAccess.h"

namespace devices {

LocalCamera::LocalCamera(int index, std::unique_ptr<media::Camera> camera, CameraAccess &access, QObject *parent)
    : QObject(parent), m_index(index), m_camera(std::move(camera)), m_access(access)
{
    // The unique_ptr is the sole owner; a QObject parent would delete the device as well.
    m_camera->setParent(nullptr);
    // Puts the device in the mode of the default settings, since setMode and takeSettings later
    // touch it only when size or rate differ from m_settings.
    m_camera->setCaptureMode(m_settings.size, m_settings.framesPerSecond);
    connect(&access, &CameraAccess::mutedChanged, this, &LocalCamera::run);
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

void LocalCamera::takeSettings(const media::EncoderSettings &settings)
{
    if (settings.size != m_settings.size || settings.framesPerSecond != m_settings.framesPerSecond)
        m_camera->setCaptureMode(settings.size, settings.framesPerSecond);
    change(settings);
}

void LocalCamera::acquire()
{
    ++m_users;
    run();
}

void LocalCamera::release()
{
    // A surplus release is ignored, so the count never goes below zero.
    if (m_users == 0)
        return;
    --m_users;
    run();
}

void LocalCamera::run()
{
    const bool wanted = m_users > 0 && !m_access.muted();
    if (wanted && !m_camera->isActive())
        m_camera->start();
    else if (!wanted && m_camera->isActive())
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
