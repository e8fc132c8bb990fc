#pragma once

// Lists the cameras of the device, in the platform's order, and opens one by
// its index. The test picture, a generated moving picture for machines without
// a camera, comes last when it is switched on.

#include <QStringList>

#include <memory>

class QObject;

namespace device {
class Scheduler;
}

namespace media {

class Camera;

class CameraSource
{
public:
    CameraSource(device::Scheduler &scheduler, bool withTestPicture);

    static QString testPictureName();

    QStringList names() const;
    // Nothing when no camera has that index.
    std::unique_ptr<Camera> open(int index, QObject *parent = nullptr) const;

private:
    device::Scheduler &m_scheduler;
    bool m_withTestPicture;
};

} // namespace media
