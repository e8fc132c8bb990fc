#pragma once

// A proxy that shows its element to the composition only once the element
// is ready by the proxy's own load capability, which may come later than the
// element's. Until then the composition sees nothing of it but its loading:
// no time, no play, no seek, no sound, no picture, no buffer. From ready on
// everything shows, for good. The proxy's address is its element's, so a
// proxy can be found by the stream it wraps.

#include "features/recording/tracks/AsynchLoadingProxyLoadTrait.h"
#include "platform/composition/ProxyElement.h"

#include <memory>

namespace composition {
struct StreamingURLResource;
}

namespace recording {

class AsynchLoadingProxyElement : public composition::ProxyElement
{
    Q_OBJECT
public:
    static constexpr composition::Capabilities kBlocked = composition::Capability::Audio |
        composition::Capability::Buffer | composition::Capability::Visual | composition::Capability::Play |
        composition::Capability::Pause | composition::Capability::Seek | composition::Capability::Time;

    AsynchLoadingProxyElement(std::unique_ptr<composition::Element> element, device::Scheduler &scheduler,
                              QObject *parent = nullptr);

    // The wrapped stream's address; empty when the element is no stream or its address was cleared.
    const composition::StreamingURLResource *resource() const;

protected:
    // For subclasses, which wrap their element once they are made.
    AsynchLoadingProxyElement(device::Scheduler &scheduler, QObject *parent);
    void wrap(std::unique_ptr<composition::Element> element);
    virtual std::unique_ptr<AsynchLoadingProxyLoadTrait> createAsynchLoadingProxyLoadTrait();
    device::Scheduler &scheduler() const { return m_scheduler; }

private:
    void install();

    device::Scheduler &m_scheduler;
    QMetaObject::Connection m_waitForLoad;
};

} // namespace recording
