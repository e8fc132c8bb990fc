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
    // `testPictureLabel` lists the test picture under another name (as the
    // screen-capture driver's camera, on machines without the driver).
    CameraSource(device::Scheduler &scheduler, bool withTestPicture, QString testPictureLabel = {});

    static QString testPictureName();

    QStringList names() const;
    // Nothing when no camera has that index.
    std::unique_ptr<Camera> open(int index, QObject *parent = nullptr) const;

private:
    device::Scheduler &m_scheduler;
    bool m_withTestPicture;
    QString m_testPictureLabel;
};

} // namespace media
