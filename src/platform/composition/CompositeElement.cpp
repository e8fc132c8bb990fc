#include "platform/composition/CompositeElement.h"

#include <algorithm>

namespace composition {

namespace {

constexpr Capabilities kTogether = Capability::Play | Capability::Pause | Capability::Seek | Capability::Time;
constexpr Capabilities kEither = Capability::Load | Capability::Audio | Capability::Visual | Capability::Buffer;

// A child before the start of the composition's clock, where it is not on.
constexpr qint64 kBefore = -1;

} // namespace

void CompositeElement::append(std::unique_ptr<Element> child)
{
    Element *raw = child.get();
    connect(raw, &Element::loadStateChanged, this, &CompositeElement::childLoadStateChanged);
    connect(raw, &Element::durationChanged, this, &Element::durationChanged);
    connect(raw, &Element::capabilitiesChanged, this, &Element::capabilitiesChanged);
    connect(raw, &Element::bufferingChanged, this, &Element::bufferingChanged);
    m_children.push_back(std::move(child));
    childLoadStateChanged();
    Q_EMIT durationChanged();
    Q_EMIT capabilitiesChanged();
}

Capabilities CompositeElement::capabilities() const
{
    Capabilities together = kTogether;
    Capabilities either;
    for (const auto &child : m_children) {
        const Capabilities own = child->capabilities();
        either |= own & kEither;
        if (child->loadState() != LoadState::PlaybackError)
            together &= own;
    }
    return together | either;
}

LoadState CompositeElement::loadState() const
{
    if (m_children.empty())
        return LoadState::Ready;
    bool allFailed = true;
    for (const auto &child : m_children) {
        const LoadState state = child->loadState();
        if (state == LoadState::Uninitialised || state == LoadState::Loading)
            return LoadState::Loading;
        allFailed = allFailed && state == LoadState::PlaybackError;
    }
    return allFailed ? LoadState::PlaybackError : LoadState::Ready;
}

void CompositeElement::childLoadStateChanged()
{
    const LoadState now = loadState();
    if (now == m_reported)
        return;
    m_reported = now;
    Q_EMIT loadStateChanged(now);
}

void CompositeElement::load()
{
    for (const auto &child : m_children)
        child->load();
}

void CompositeElement::seekTo(qint64 ms)
{
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        const qint64 start = startOf(i);
        m_children[i]->seekTo(start == kUnknown || ms < 0 ? kBefore : ms - start);
    }
}

void CompositeElement::advanceTo(qint64 ms)
{
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        const qint64 start = startOf(i);
        m_children[i]->advanceTo(start == kUnknown || ms < 0 ? kBefore : ms - start);
    }
}

void CompositeElement::setPlaying(bool playing)
{
    for (const auto &child : m_children)
        child->setPlaying(playing);
}

bool CompositeElement::isBuffering() const
{
    return std::any_of(m_children.begin(), m_children.end(), [](const auto &c) { return c->isBuffering(); });
}

qint64 SerialElement::duration() const { return startOf(children().size()); }

qint64 SerialElement::startOf(std::size_t index) const
{
    qint64 start = 0;
    for (std::size_t i = 0; i < index && i < children().size(); ++i) {
        const qint64 length = children()[i]->duration();
        if (length == kUnknown)
            return kUnknown;
        start += length;
    }
    return start;
}

int SerialElement::childAt(qint64 ms) const
{
    if (ms < 0)
        return -1;
    qint64 start = 0;
    for (std::size_t i = 0; i < children().size(); ++i) {
        const qint64 length = children()[i]->duration();
        if (length == kUnknown)
            return int(i); // on from its start until its length is known
        if (ms < start + length)
            return int(i);
        start += length;
    }
    return -1;
}

qint64 ParallelElement::duration() const
{
    qint64 longest = 0;
    for (const auto &child : children()) {
        const qint64 length = child->duration();
        if (length == kUnknown)
            return kUnknown;
        longest = std::max(longest, length);
    }
    return longest;
}

} // namespace composition
