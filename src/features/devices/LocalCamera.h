#pragma once

// The participant's own camera as the meeting uses it: the opened device with
// the settings its pictures are encoded with. Whoever publishes the camera
// follows `settingsChanged`, so a new preset or a lowered bandwidth reaches
// the encoder at its next picture.

#include "platform/media/Camera.h"
#include "platform/media/VideoEncoder.h"

#include <QObject>

#include <memory>

namespace devices {

class CameraAccess;

class LocalCamera : public QObject
{
    Q_OBJECT

public:
    // The device runs only while `access` allows it.
    LocalCamera(int index, std::unique_ptr<media::Camera> camera, CameraAccess &access, QObject *parent = nullptr);
    ~LocalCamera() override;

    int index() const { return m_index; }
    QString name() const { return m_camera->name(); }
    media::Camera &device() const { return *m_camera; }
    const media::EncoderSettings &settings() const { return m_settings; }

    // Bytes a second and picture quality (0 lets the quality vary to hold the bandwidth).
    void setQuality(int bandwidth, int quality);
    void setKeyFrameInterval(int frames);
    // The capture size and rate; the size wins where the camera has no such mode.
    void setMode(QSize size, int framesPerSecond);
    // All of another camera's settings at once.
    void takeSettings(const media::EncoderSettings &settings);

    // Pictures flow while anybody uses the camera and access is allowed.
    void acquire();
    void release();
    int users() const { return m_users; }

Q_SIGNALS:
    void settingsChanged();

private:
    void change(const media::EncoderSettings &settings);
    void run();

    int m_index;
    std::unique_ptr<media::Camera> m_camera;
    CameraAccess &m_access;
    media::EncoderSettings m_settings;
    int m_users = 0;
};

} // namespace devices
