#pragma once

// Stands in the composition for an element that arrives, or becomes fit to
// play, later than the composition is built. Until then it can hide some of
// the real element's capabilities; whatever it hides, the composition
// cannot use, and a hidden time means an unknown duration, so that nothing
// after it in a serial composition is reached. When the proxy stops hiding,
// the real element is put where the clock stands. A load capability of its
// own can stand in for the element's: the proxy then reports that one's state.

#include "platform/composition/Element.h"
#include "platform/composition/LoadTrait.h"

#include <memory>
#include <optional>

namespace composition {

class ProxyElement : public Element
{
    Q_OBJECT
public:
    explicit ProxyElement(std::unique_ptr<Element> element = nullptr, QObject *parent = nullptr);

    // The real element; none until it has arrived.
    Element *element() const { return m_element.get(); }
    void setElement(std::unique_ptr<Element> element);

    Capabilities blocked() const { return m_blocked; }
    void setBlocked(Capabilities blocked);

    // The load capability shown in place of the element's; none shows the element's own.
    LoadTrait *loadTrait() const { return m_loadTrait.get(); }
    void setLoadTrait(std::unique_ptr<LoadTrait> trait);

    qint64 duration() const override;
    Capabilities capabilities() const override;
    LoadState loadState() const override;
    void load() override;
    void seekTo(qint64 ms) override;
    void advanceTo(qint64 ms) override;
    void setPlaying(bool playing) override;
    bool isBuffering() const override;
    void setVolume(qreal volume) override;
    void setMuted(bool muted) override;
    void setBufferTime(quint32 ms) override;

private:
    bool passes(Capability capability) const { return m_element && !m_blocked.testFlag(capability); }
    void changed(LoadState before);

    std::unique_ptr<Element> m_element;
    std::unique_ptr<LoadTrait> m_loadTrait;
    std::optional<quint32> m_bufferTime;
    Capabilities m_blocked;
    bool m_loadAsked = false;
    bool m_playing = false;
    qint64 m_at = -1; // where the clock stands on this element's timeline
};

} // namespace composition
