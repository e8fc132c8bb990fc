#pragma once

// The device's cameras as the layers above see them: their names in the
// platform's order, and opening one by its index. Tests stand in cameras of
// their own through it.

#include <QStringList>

#include <memory>

namespace media {

class Camera;

class CameraDevices
{
public:
    virtual ~CameraDevices() = default;
    virtual QStringList names() const = 0;
    // Nothing when no camera has that index.
    virtual std::unique_ptr<Camera> open(int index) const = 0;
};

} // namespace media
