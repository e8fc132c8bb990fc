#include "features/recording/tracks/PreloadingLoadTrait.h"

namespace recording {

using composition::Capability;

PreloadingLoadTrait::PreloadingLoadTrait(composition::Element &element, device::Scheduler &scheduler, QObject *parent)
    : AsynchLoadingProxyLoadTrait(element, scheduler, parent)
{
    load();
}

void PreloadingLoadTrait::doCustomLoadLogic()
{
    composition::Element *element = proxiedElement();
    device::cancelTimer(scheduler(), m_playing);
    QObject::disconnect(m_waitForSeek);
    if (!element || !element->has(Capability::Play)) {
        makeReady();
        return;
    }
    // Muted whether or not the element has told of its sound yet: what it has may show up while it plays.
    if (!m_preloading)
        m_wasMuted = element->isMuted();
    m_preloading = true;
    element->setMuted(true);
    element->seekTo(0);
    element->setPlaying(true);
    m_playing = scheduler().after(this, kPreloadPlayMs, [this] {
        m_playing = 0;
        pauseAndRewind();
    });
}

void PreloadingLoadTrait::pauseAndRewind()
{
    composition::Element *element = proxiedElement();
    if (!element)
        return;
    element->setPlaying(false);
    if (element->has(Capability::Seek)) {
        seekToStart();
        return;
    }
    m_waitForSeek = connect(element, &composition::Element::capabilitiesChanged, this, [this] {
        if (proxiedElement() && proxiedElement()->has(Capability::Seek)) {
            QObject::disconnect(m_waitForSeek);
            seekToStart();
        }
    });
}

void PreloadingLoadTrait::seekToStart()
{
    composition::Element *element = proxiedElement();
    // A seek of the composition's elements is done when the call returns.
    element->seekTo(0);
    element->setMuted(m_wasMuted);
    m_preloading = false;
    makeReady();
}

void PreloadingLoadTrait::cancelCustomLoadLogic()
{
    // A stream that fails while it preloads stays failed: the ready work that
    // would report it ready half a second later is dropped, and it is paused
    // with its sound as it was.
    device::cancelTimer(scheduler(), m_playing);
    QObject::disconnect(m_waitForSeek);
    if (!m_preloading)
        return;
    m_preloading = false;
    if (composition::Element *element = proxiedElement()) {
        element->setPlaying(false);
        element->setMuted(m_wasMuted);
    }
}

} // namespace recording
