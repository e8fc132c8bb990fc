#pragma once

// What serial and parallel compositions share: they own their children, pass
// the clock on to each child on the child's own timeline, and show what
// their children allow together. A child whose stream failed is kept: it
// lets its time pass as a gap would, so that the children after it stay in
// step with the rest of the composition.

#include "platform/composition/Element.h"

#include <memory>
#include <vector>

namespace composition {

class CompositeElement : public Element
{
    Q_OBJECT
public:
    using Element::Element;

    void append(std::unique_ptr<Element> child);
    const std::vector<std::unique_ptr<Element>> &children() const { return m_children; }

    Capabilities capabilities() const override;
    LoadState loadState() const override;
    void load() override;
    void seekTo(qint64 ms) override;
    void advanceTo(qint64 ms) override;
    void setPlaying(bool playing) override;
    bool isBuffering() const override;

    // Where child `index` starts on this element's timeline, or kUnknown while
    // a duration before it is not known.
    virtual qint64 startOf(std::size_t index) const = 0;

private:
    void childLoadStateChanged();

    std::vector<std::unique_ptr<Element>> m_children;
    LoadState m_reported = LoadState::Ready; // an empty composition is ready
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
