/*
 * Passes both calls straight to the platform's camera source, which must outlive this object
 * because only a reference is kept.
 */
#include "features/devices/CameraDevices.h"

#include "platform/media/Camera.h"
#include "platform/media/CameraSource.h"

namespace devices {

QStringList MediaCameraDevices::names() const { return m_source.names(); }

std::unique_ptr<media::Camera> MediaCameraDevices::open(int index) const { return m_source.open(index); }

} // namespace devices
