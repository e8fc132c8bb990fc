#pragma once

// A camera that films a generated picture: a gradient that drifts, a bar that
// sweeps across and the time of day, so that a viewer sees at once whether the
// picture is live, over a band of fine moving detail that makes an encoder
// work as hard as a real scene does. It stands in on machines without a camera.
// A strip of black and white cells above the clock carries the moment of the
// capture in machine-readable form, so that a test can tell how far apart two
// pictures shown side by side were taken.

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

    // The time code strip: the low `kTimeCodeBits` bits of the capture's wall-clock time in
    // milliseconds since the epoch, most significant first, between a white and black cell on
    // each side. Its place is given as fractions of the picture.
    static constexpr int kTimeCodeBits = 20;
    static constexpr int kTimeCodeCells = kTimeCodeBits + 4;
    static constexpr double kTimeCodeLeft = 0.2, kTimeCodeRight = 0.8; // within what a square tile shows
    static constexpr double kTimeCodeTop = 0.24, kTimeCodeBottom = 0.36;

private:
    void capture();

    device::Scheduler &m_scheduler;
    device::Scheduler::TimerId m_timer = 0;
    QSize m_size{324, 243};
    int m_framesPerSecond = 15;
    qint64 m_startMs = 0;
};

} // namespace media
