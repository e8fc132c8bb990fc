/*
 * Runs a list of child elements as one element. Clock, play state, sound and buffer settings go
 * down to every child, with the time first translated by localTime through the subclass's startOf;
 * load states, durations and capabilities are worked out from the children on request, and their
 * change signals are passed up. The last settings are remembered, so that adopt and
 * childrenChanged can bring a child added later to the same state. SerialElement and
 * ParallelElement differ only in how they place children and add up durations.
 */
#include "platform/composition/CompositeElement.h"

#include <algorithm>

namespace composition {

namespace {

// The composition has these only if every child that has not failed has them.
constexpr Capabilities kTogether = Capability::Play | Capability::Pause | Capability::Seek | Capability::Time;
// One child with any of these is enough for the composition to have it.
constexpr Capabilities kEither = Capability::Load | Capability::Audio | Capability::Visual | Capability::Buffer;

// A child before the start of the composition's clock, where it is not on.
constexpr qint64 kBefore = -1;

} // namespace

void CompositeElement::append(std::unique_ptr<Element> child)
{
    adopt(*child);
    m_children.push_back(std::move(child));
    childrenChanged(m_children.size() - 1);
}

std::unique_ptr<Element> CompositeElement::replace(std::size_t index, std::unique_ptr<Element> child)
{
    // With no such place the new child itself comes back, not adopted, so the caller still owns
    // it.
    if (index >= m_children.size())
        return child;
    adopt(*child);
    std::unique_ptr<Element> old = std::exchange(m_children[index], std::move(child));
    // Disconnected before it is stopped, so nothing it emits while stopping reaches the
    // composition it has left.
    old->disconnect(this);
    old->setPlaying(false);
    childrenChanged(index);
    return old;
}

std::unique_ptr<Element> CompositeElement::remove(std::size_t index)
{
    if (index >= m_children.size())
        return nullptr;
    std::unique_ptr<Element> old = std::move(m_children[index]);
    m_children.erase(m_children.begin() + std::ptrdiff_t(index));
    old->disconnect(this);
    old->setPlaying(false);
    childrenChanged(index);
    return old;
}

int CompositeElement::indexOf(const Element *child) const
{
    const auto found =
        std::find_if(m_children.begin(), m_children.end(), [child](const auto &own) { return own.get() == child; });
    return found == m_children.end() ? -1 : int(found - m_children.begin());
}

// Connects first and loads last, so that signals emitted during load() are heard. The child is not
// in m_children yet; the childrenChanged() call that follows counts it in.
void CompositeElement::adopt(Element &child)
{
    connect(&child, &Element::loadStateChanged, this, &CompositeElement::childLoadStateChanged);
    connect(&child, &Element::durationChanged, this, &Element::durationChanged);
    connect(&child, &Element::capabilitiesChanged, this, &Element::capabilitiesChanged);
    connect(&child, &Element::bufferingChanged, this, &Element::bufferingChanged);
    child.setVolume(volume());
    child.setMuted(isMuted());
    // Until a buffer time has been set here, a child keeps its own.
    if (m_bufferTime)
        child.setBufferTime(*m_bufferTime);
    // A child that comes after the composition was asked to load loads at once.
    if (m_loadAsked)
        child.load();
}

// Children before `index` keep their start and are left alone. After the last child is removed
// `index` equals the size: no child is touched, but the signals still go out.
void CompositeElement::childrenChanged(std::size_t index)
{
    if (m_at) {
        for (std::size_t i = index; i < m_children.size(); ++i)
            m_children[i]->seekTo(localTime(i, *m_at));
    }
    // Play state comes after the seek, so a child starts from its right place.
    for (std::size_t i = index; i < m_children.size(); ++i)
        m_children[i]->setPlaying(m_playing);
    childLoadStateChanged();
    Q_EMIT durationChanged();
    Q_EMIT capabilitiesChanged();
    Q_EMIT bufferingChanged();
}

void CompositeElement::setVolume(qreal volume)
{
    Element::setVolume(volume);
    for (const auto &child : m_children)
        child->setVolume(volume);
}

void CompositeElement::setMuted(bool muted)
{
    Element::setMuted(muted);
    for (const auto &child : m_children)
        child->setMuted(muted);
}

void CompositeElement::setBufferTime(quint32 ms)
{
    m_bufferTime = ms;
    for (const auto &child : m_children)
        child->setBufferTime(ms);
}

// A failed child does not narrow the shared capabilities, but what it offers of the others still
// counts. Play|Seek|Audio beside Play|Visual gives Play|Audio|Visual. Without children the result
// is all of kTogether.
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
        // One unfinished child is enough, even before load() was called; the composition never
        // reports Uninitialised.
        if (state == LoadState::Uninitialised || state == LoadState::Loading)
            return LoadState::Loading;
        allFailed = allFailed && state == LoadState::PlaybackError;
    }
    // One usable child makes the composition Ready; it fails only when all its children have.
    return allFailed ? LoadState::PlaybackError : LoadState::Ready;
}

void CompositeElement::childLoadStateChanged()
{
    // Many child changes leave the combined state as it was, so only a difference from the last
    // reported one is signalled.
    const LoadState now = loadState();
    if (now == m_reported)
        return;
    m_reported = now;
    Q_EMIT loadStateChanged(now);
}

void CompositeElement::load()
{
    m_loadAsked = true;
    for (const auto &child : m_children)
        child->load();
}

// With serial children of 5000 and 3000 ms, time 6000 is 6000 for the first, which is past its
// end, and 1000 for the second. At 4000 the second gets -1000, so it is not on yet.
qint64 CompositeElement::localTime(std::size_t index, qint64 ms) const
{
    const qint64 start = startOf(index);
    return start == kUnknown || ms < 0 ? kBefore : ms - start;
}

void CompositeElement::seekTo(qint64 ms)
{
    // Kept so that childrenChanged() can seek children that are added or moved later.
    m_at = ms;
    for (std::size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->seekTo(localTime(i, ms));
}

void CompositeElement::advanceTo(qint64 ms)
{
    m_at = ms;
    for (std::size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->advanceTo(localTime(i, ms));
}

void CompositeElement::setPlaying(bool playing)
{
    m_playing = playing;
    for (const auto &child : m_children)
        child->setPlaying(playing);
}

bool CompositeElement::isBuffering() const
{
    return std::any_of(m_children.begin(), m_children.end(), [](const auto &c) { return c->isBuffering(); });
}

// The start of the place after the last child is the sum of all lengths, or kUnknown if one of
// them is.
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

// A child's end belongs to the next one: with lengths 5000 and 3000, 4999 gives 0, 5000 gives 1
// and 8000 gives -1. A child of length 0 is never returned.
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
        // The unknown one may turn out to be the longest, so no maximum can be given yet.
        if (length == kUnknown)
            return kUnknown;
        longest = std::max(longest, length);
    }
    return longest;
}

} // namespace composition
