#pragma once

// A camera that films a generated picture: a gradient that drifts, a bar that
// sweeps across and the time of day, so that a viewer sees at once whether the
// picture is live, over a band of fine moving detail that makes an encoder
// work as hard as a real scene does. It stands in on machines without a camera.

#include "platform/media/Camera.h"

#include "platform/device/Scheduler.h"

#include <QImage>

namespace media {

class TestPictureCamera final : public Camera
{
    Q_OBJECT

public:
    explicit TestPictureCamera(device::Scheduler &scheduler, QObject *parent = nullptr);
    ~TestPictureCamera() override;

    QString name() const override;
    void setCaptureMode(QSize size, int framesPerSecond) override;
    void start() override;
    void stop() override;
    bool isActive() const override { return m_timer != 0; }

    // The picture at `ms` milliseconds after the start.
    QImage draw(qint64 ms) const;

private:
    void capture();

    device::Scheduler &m_scheduler;
    device::Scheduler::TimerId m_timer = 0;
    QSize m_size{324, 243};
    int m_framesPerSecond = 15;
    qint64 m_startMs = 0;
};

} // namespace media
