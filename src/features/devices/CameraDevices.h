#pragma once

// The device's cameras as the camera manager sees them: their names in the
// platform's order, and opening one by its index.

#include <QStringList>

#include <memory>

namespace media {
class Camera;
class CameraSource;
} // namespace media

namespace devices {

class CameraDevices
{
public:
    virtual ~CameraDevices() = default;
    virtual QStringList names() const = 0;
    // Nothing when no camera has that index.
    virtual std::unique_ptr<media::Camera> open(int index) const = 0;
};

// The platform's cameras (and the test picture where it is switched on).
class MediaCameraDevices final : public CameraDevices
{
public:
    explicit MediaCameraDevices(const media::CameraSource &source) : m_source(source) {}
    QStringList names() const override;
    std::unique_ptr<media::Camera> open(int index) const override;

private:
    const media::CameraSource &m_source;
};

} // namespace devices
