#pragma once

// What serial and parallel compositions share: they own their children, pass
// the clock on to each child on the child's own timeline, and show what
// their children allow together. A child whose stream failed is kept: it
// lets its time pass as a gap would, so that the children after it stay in
// step with the rest of the composition.

#include "platform/composition/Element.h"

#include <memory>
#include <optional>
#include <vector>

namespace composition {

class CompositeElement : public Element
{
    Q_OBJECT
public:
    using Element::Element;

    void append(std::unique_ptr<Element> child);
    // Puts `child` in the place of child `index` and hands the one it replaces back.
    std::unique_ptr<Element> replace(std::size_t index, std::unique_ptr<Element> child);
    // Takes child `index` out; those after it move up.
    std::unique_ptr<Element> remove(std::size_t index);
    const std::vector<std::unique_ptr<Element>> &children() const { return m_children; }
    // The place of `child` among the children, or -1.
    int indexOf(const Element *child) const;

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

    // Where child `index` starts on this element's timeline, or kUnknown while
    // a duration before it is not known.
    virtual qint64 startOf(std::size_t index) const = 0;

private:
    void adopt(Element &child);
    // Children from `index` on start elsewhere now: each is put where the clock stands on its timeline.
    void childrenChanged(std::size_t index);
    qint64 localTime(std::size_t index, qint64 ms) const;
    void childLoadStateChanged();

    std::vector<std::unique_ptr<Element>> m_children;
    LoadState m_reported = LoadState::Ready; // an empty composition is ready
    std::optional<quint32> m_bufferTime;
    std::optional<qint64> m_at; // where the clock stands, once it has been put anywhere
    bool m_playing = false;
    bool m_loadAsked = false;
};

// Children one after the other.
class SerialElement final : public CompositeElement
{
    Q_OBJECT
public:
    using CompositeElement::CompositeElement;

    qint64 duration() const override;
    qint64 startOf(std::size_t index) const override;
    // The child on at `ms`, or -1 when none is (before 0, past the end, or
    // behind a child whose duration is not known yet).
    int childAt(qint64 ms) const;
};

// Children side by side, all starting at 0.
class ParallelElement final : public CompositeElement
{
    Q_OBJECT
public:
    using CompositeElement::CompositeElement;

    qint64 duration() const override;
    qint64 startOf(std::size_t) const override { return 0; }
};

} // namespace composition
