/*
 * Wraps an element whose abilities stay blocked until its load trait reports ready. Wrapping
 * installs that trait at once, or when the element first gains the load capability.
 */
#include "features/recording/tracks/AsynchLoadingProxyElement.h"

#include "platform/composition/MediaFactory.h"

namespace recording {

using composition::Capability;
using composition::LoadState;

AsynchLoadingProxyElement::AsynchLoadingProxyElement(std::unique_ptr<composition::Element> element,
                                                     device::Scheduler &scheduler, QObject *parent)
    : AsynchLoadingProxyElement(scheduler, parent)
{
    // Virtual calls made in a constructor stop at this class, so a subclass with its own trait
    // uses the other constructor and wraps in its own body.
    wrap(std::move(element));
}

AsynchLoadingProxyElement::AsynchLoadingProxyElement(device::Scheduler &scheduler, QObject *parent)
    : composition::ProxyElement(nullptr, parent), m_scheduler(scheduler)
{
    setBlocked(kBlocked);
}

void AsynchLoadingProxyElement::wrap(std::unique_ptr<composition::Element> element)
{
    // Ends the wait for an element wrapped earlier.
    QObject::disconnect(m_waitForLoad);
    setElement(std::move(element));
    composition::Element *wrapped = this->element();
    if (!wrapped)
        return;
    if (wrapped->has(Capability::Load)) {
        install();
        return;
    }
    m_waitForLoad = connect(wrapped, &composition::Element::capabilitiesChanged, this, [this, wrapped] {
        if (wrapped != this->element() || !wrapped->has(Capability::Load))
            return;
        QObject::disconnect(m_waitForLoad);
        install();
    });
}

void AsynchLoadingProxyElement::install()
{
    std::unique_ptr<AsynchLoadingProxyLoadTrait> trait = createAsynchLoadingProxyLoadTrait();
    connect(trait.get(), &composition::LoadTrait::loadStateChanged, this, [this](LoadState state) {
        if (state == LoadState::Ready)
            setBlocked({});
    });
    // A trait that is ready from the start emits no change, so its state is read here, before the
    // move empties the pointer, and the block is lifted by hand.
    const bool ready = trait->loadState() == LoadState::Ready;
    setLoadTrait(std::move(trait));
    if (ready)
        setBlocked({});
}

std::unique_ptr<AsynchLoadingProxyLoadTrait> AsynchLoadingProxyElement::createAsynchLoadingProxyLoadTrait()
{
    return std::make_unique<AsynchLoadingProxyLoadTrait>(*element(), m_scheduler);
}

const composition::StreamingURLResource *AsynchLoadingProxyElement::resource() const
{
    const auto *stream = qobject_cast<const composition::StreamElement *>(element());
    return stream ? &stream->resource() : nullptr;
}

} // namespace recording
