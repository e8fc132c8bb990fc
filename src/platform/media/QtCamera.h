/*
 * Adapts a QCamera to the Camera interface: control calls go straight to it, while its frames come
 * back through the sink.
 */
#pragma once

// A camera of the device, through Qt Multimedia.

#include "platform/media/Camera.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QVideoSink>

namespace media {

class QtCamera final : public Camera
{
    Q_OBJECT

public:
    explicit QtCamera(const QCameraDevice &device, QObject *parent = nullptr);

    QString name() const override { return m_device.description(); }
    void setCaptureMode(QSize size, int framesPerSecond) override;
    void start() override { m_camera.start(); }
    void stop() override { m_camera.stop(); }
    bool isActive() const override { return m_camera.isActive(); }

private:
    QCameraDevice m_device;
    // Members are destroyed in reverse order, so the sink and the session go before the camera.
    QCamera m_camera;
    QMediaCaptureSession m_session;
    QVideoSink m_sink;
};

} // namespace media
