/*
 * Joins a Qt camera to a video sink through a capture session and passes the frames that reach the
 * sink on to deliver(). The capture mode is picked from the formats that the device itself lists.
 */
#include "platform/media/QtCamera.h"

#include "platform/media/Logging.h"

#include <QCameraFormat>

#include <cmath>
#include <limits>

namespace media {

QtCamera::QtCamera(const QCameraDevice &device, QObject *parent) : Camera(parent), m_device(device), m_camera(device)
{
    m_session.setCamera(&m_camera);
    m_session.setVideoSink(&m_sink);
    connect(&m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) { deliver(frame); });
    connect(&m_camera, &QCamera::activeChanged, this, &Camera::activeChanged);
    connect(&m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error, const QString &text) {
        qCWarning(lcMedia) << "Camera" << name() << "failed:" << text;
    });
}

void QtCamera::setCaptureMode(QSize size, int framesPerSecond)
{
    // The nearest size first, then the nearest rate among the formats of that size.
    QCameraFormat best;
    double bestSize = std::numeric_limits<double>::max();
    double bestRate = std::numeric_limits<double>::max();
    const QList<QCameraFormat> formats = m_device.videoFormats();
    for (const QCameraFormat &format : formats) {
        const QSize resolution = format.resolution();
        // Sums the differences of both sides: for a request of 640x480, 320x240 is 560 away and
        // 1280x720 is 880, so the smaller one wins.
        const double sizeDistance =
            std::abs(resolution.width() - size.width()) + std::abs(resolution.height() - size.height());
        // Stays zero when the wanted rate lies within the format's range.
        double rateDistance = 0;
        if (framesPerSecond < format.minFrameRate())
            rateDistance = format.minFrameRate() - framesPerSecond;
        else if (framesPerSecond > format.maxFrameRate())
            rateDistance = framesPerSecond - format.maxFrameRate();
        // The size distances are whole numbers, so comparing them with == is exact. On a full tie
        // the format listed first stays.
        if (sizeDistance < bestSize || (sizeDistance == bestSize && rateDistance < bestRate)) {
            best = format;
            bestSize = sizeDistance;
            bestRate = rateDistance;
        }
    }
    // With no formats listed, the camera's format is left untouched.
    if (!best.isNull())
        m_camera.setCameraFormat(best);
}

} // namespace media
