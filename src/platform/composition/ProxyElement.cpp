/*
 * Relays calls to an inner element that can be replaced while running, and remembers what it was
 * told while that element was absent or hidden. Position, playing, load request and buffer time
 * are stored as well as passed on, and the base class holds the sound settings. setElement() and
 * changed() replay them to an element that comes into view. The inner element's signals are
 * emitted again from here, the load state only while no load trait stands in front and the
 * duration only while time is not blocked.
 */
#include "platform/composition/ProxyElement.h"

namespace composition {

ProxyElement::ProxyElement(std::unique_ptr<Element> element, QObject *parent) : Element(parent)
{
    setElement(std::move(element));
}

void ProxyElement::setElement(std::unique_ptr<Element> element)
{
    // Read before the swap, since loadState() may answer from the element being replaced;
    // changed() compares against it.
    const LoadState before = loadState();
    if (m_element)
        m_element->disconnect(this);
    m_element = std::move(element);
    if (m_element) {
        connect(m_element.get(), &Element::loadStateChanged, this, [this](LoadState state) {
            if (!m_loadTrait)
                Q_EMIT loadStateChanged(state);
        });
        connect(m_element.get(), &Element::durationChanged, this, [this] {
            if (passes(Capability::Time))
                Q_EMIT durationChanged();
        });
        connect(m_element.get(), &Element::capabilitiesChanged, this, &Element::capabilitiesChanged);
        connect(m_element.get(), &Element::bufferingChanged, this, &Element::bufferingChanged);
        // When no buffer time was ever set here, the element keeps its own default.
        if (m_bufferTime)
            m_element->setBufferTime(*m_bufferTime);
        if (m_loadAsked)
            m_element->load();
    }
    changed(before);
}

void ProxyElement::setLoadTrait(std::unique_ptr<LoadTrait> trait)
{
    const LoadState before = loadState();
    if (m_loadTrait)
        m_loadTrait->disconnect(this);
    m_loadTrait = std::move(trait);
    if (m_loadTrait) {
        connect(m_loadTrait.get(), &LoadTrait::loadStateChanged, this, [this](LoadState state) {
            Q_EMIT loadStateChanged(state);
        });
        // A load asked for before the trait arrived is not lost: the trait gets it now.
        if (m_loadAsked)
            m_loadTrait->load();
    }
    if (loadState() != before)
        Q_EMIT loadStateChanged(loadState());
}

void ProxyElement::setBlocked(Capabilities blocked)
{
    if (blocked == m_blocked)
        return;
    const LoadState before = loadState();
    m_blocked = blocked;
    changed(before);
}

// Brings the element in line after a swap or a change of the blocked flags. Position goes before
// playing, or the element would start from its old place. With the clock at 12000 when Play is
// unblocked, it gets seekTo(12000) and then the stored playing flag.
void ProxyElement::changed(LoadState before)
{
    // Whatever shows now takes the clock's place, so that a late element starts in step.
    if (passes(Capability::Seek) || passes(Capability::Play))
        m_element->seekTo(m_at);
    if (passes(Capability::Play))
        m_element->setPlaying(m_playing);
    if (passes(Capability::Audio)) {
        m_element->setVolume(volume());
        m_element->setMuted(isMuted());
    }
    if (loadState() != before)
        Q_EMIT loadStateChanged(loadState());
    Q_EMIT durationChanged();
    Q_EMIT capabilitiesChanged();
    Q_EMIT bufferingChanged();
}

qint64 ProxyElement::duration() const { return passes(Capability::Time) ? m_element->duration() : kUnknown; }

Capabilities ProxyElement::capabilities() const
{
    // Load shows without an element and even when blocked, so that the composition can still ask
    // the proxy to load.
    return m_element ? (m_element->capabilities() & ~m_blocked) | Capability::Load : Capabilities(Capability::Load);
}

LoadState ProxyElement::loadState() const
{
    if (m_loadTrait)
        return m_loadTrait->loadState();
    // With neither trait nor element the state follows the request alone: Loading says that an
    // element is still expected.
    if (!m_element)
        return m_loadAsked ? LoadState::Loading : LoadState::Uninitialised;
    return m_element->loadState();
}

void ProxyElement::load()
{
    const LoadState before = loadState();
    m_loadAsked = true;
    if (m_loadTrait)
        m_loadTrait->load();
    else if (m_element)
        m_element->load();
    else if (loadState() != before)
        Q_EMIT loadStateChanged(loadState());
}

void ProxyElement::seekTo(qint64 ms)
{
    m_at = ms;
    if (passes(Capability::Seek) || passes(Capability::Play))
        m_element->seekTo(ms);
}

void ProxyElement::advanceTo(qint64 ms)
{
    // Kept while the element is hidden too, since changed() seeks to it later.
    m_at = ms;
    if (passes(Capability::Play))
        m_element->advanceTo(ms);
}

void ProxyElement::setPlaying(bool playing)
{
    m_playing = playing;
    if (passes(Capability::Play))
        m_element->setPlaying(playing);
}

void ProxyElement::setVolume(qreal volume)
{
    Element::setVolume(volume);
    if (passes(Capability::Audio))
        m_element->setVolume(volume);
}

void ProxyElement::setMuted(bool muted)
{
    Element::setMuted(muted);
    if (passes(Capability::Audio))
        m_element->setMuted(muted);
}

void ProxyElement::setBufferTime(quint32 ms)
{
    m_bufferTime = ms;
    if (m_element)
        m_element->setBufferTime(ms);
}

bool ProxyElement::isBuffering() const { return passes(Capability::Play) && m_element->isBuffering(); }

} // namespace composition
