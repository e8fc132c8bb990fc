#pragma once

// Makes the element of a recorded stream from its address. Each stream gets
// a connection of its own to the address's application, since some media
// servers hand every stream of a connection the same id.

#include "platform/composition/StreamElement.h"

#include <QString>

#include <memory>

namespace device {
class Scheduler;
}

namespace composition {

// A recorded stream's address: rtmp://host/application[/instance]/name, the
// place in the stream where playing starts, and whether the address holds
// the application's instance (else the name follows the application).
struct StreamingURLResource
{
    QString url;
    qint64 clipStartMs = 0;
    // How long it plays from its clip start; kUnknown: to the stream's end.
    qint64 durationMs = Element::kUnknown;
    bool urlIncludesFMSApplicationInstance = false;

    bool isEmpty() const { return url.isEmpty(); }
    // What a connection is made to, and the name played on it; both empty when the address is no such one.
    QString connectionAddress() const;
    QString streamName() const;
    bool operator==(const StreamingURLResource &) const = default;
};

class MediaFactory
{
public:
    explicit MediaFactory(device::Scheduler &scheduler);

    // How long a connection attempt may take before its stream fails.
    static constexpr int kConnectTimeoutMs = 10000;

    // A stream element for `resource`, its connection started; none when the address is malformed.
    std::unique_ptr<StreamElement> createMediaElement(const StreamingURLResource &resource);

private:
    device::Scheduler &m_scheduler;
};

} // namespace composition
