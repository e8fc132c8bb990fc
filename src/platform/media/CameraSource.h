#pragma once

// Lists the cameras of the device, in the platform's order, and opens one by
// its index. The test picture, a generated moving picture for machines without
// a camera, comes last when it is switched on.

#include "platform/media/CameraDevices.h"

#include <QStringList>

#include <memory>

namespace device {
class Scheduler;
}

namespace media {

class CameraSource final : public CameraDevices
{
public:
    // `testPictureLabel` lists the test picture under another name (as the
    // screen-capture driver's camera, on machines without the driver).
    CameraSource(device::Scheduler &scheduler, bool withTestPicture, QString testPictureLabel = {});

    static QString testPictureName();

    QStringList names() const override;
    std::unique_ptr<Camera> open(int index) const override;

private:
    device::Scheduler &m_scheduler;
    bool m_withTestPicture;
    QString m_testPictureLabel;
};

} // namespace media
