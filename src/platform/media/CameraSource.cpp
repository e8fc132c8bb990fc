/*
 * Lists the system's cameras, with an optional test picture after them, and opens one by its place
 * in that list. names() and open() each query the devices afresh, so an index fits only while the
 * set of cameras stays the same.
 */
#include "platform/media/CameraSource.h"

#include "platform/media/QtCamera.h"
#include "platform/media/TestPictureCamera.h"

#include <QMediaDevices>

using namespace Qt::StringLiterals;

namespace media {

CameraSource::CameraSource(device::Scheduler &scheduler, bool withTestPicture, QString testPictureLabel)
    : m_scheduler(scheduler), m_withTestPicture(withTestPicture), m_testPictureLabel(std::move(testPictureLabel))
{}

QString CameraSource::testPictureName() { return u"Test picture"_s; }

QStringList CameraSource::names() const
{
    QStringList names;
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    for (const QCameraDevice &camera : cameras)
        names.append(camera.description());
    if (m_withTestPicture)
        names.append(m_testPictureLabel.isEmpty() ? testPictureName() : m_testPictureLabel);
    return names;
}

std::unique_ptr<Camera> CameraSource::open(int index) const
{
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    if (index >= 0 && index < cameras.size())
        return std::make_unique<QtCamera>(cameras.at(index));
    // The test picture comes right after the last camera: with two cameras it is index 2, with
    // none index 0.
    if (m_withTestPicture && index == cameras.size())
        return std::make_unique<TestPictureCamera>(m_scheduler);
    return nullptr;
}

} // namespace media
