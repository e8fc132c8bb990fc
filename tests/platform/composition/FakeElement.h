/*
 * Stands in for a real leaf by turning the calls made on it into plain fields and counters that a
 * test reads back. In the other direction, become, setDuration and setBuffering change its state
 * and let listeners know.
 */
#pragma once

// A leaf for composition tests: it records where the clock puts it and lets
// the test set its duration, load state and buffering.

#include "platform/composition/Element.h"

namespace testing_support {

class FakeElement final : public composition::Element
{
    Q_OBJECT
public:
    explicit FakeElement(qint64 duration, composition::LoadState state = composition::LoadState::Ready)
        : m_duration(duration)
    {
        setLoadState(state);
    }

    qint64 duration() const override { return m_duration; }
    composition::Capabilities capabilities() const override
    {
        using composition::Capability;
        return Capability::Load | Capability::Play | Capability::Pause | Capability::Seek | Capability::Time |
            Capability::Visual;
    }
    void load() override { ++loads; }
    void seekTo(qint64 ms) override
    {
        at = ms;
        ++seeks;
    }
    void advanceTo(qint64 ms) override { at = ms; }
    void setPlaying(bool on) override { playing = on; }
    // A test may switch buffering on early: it is reported only while the leaf is playing and its
    // position lies within its duration.
    bool isBuffering() const override { return m_buffering && playing && composition::isWithin(at, m_duration); }

    bool isOn() const { return composition::isWithin(at, m_duration); }
    void become(composition::LoadState state) { setLoadState(state); }
    void setDuration(qint64 ms)
    {
        // Stored before the signal, so that a slot asking for duration() gets the new value.
        m_duration = ms;
        Q_EMIT durationChanged();
    }
    void setBuffering(bool on)
    {
        m_buffering = on;
        Q_EMIT bufferingChanged();
    }

    // Before the leaf's start, so isOn() is false until the leaf is given a position.
    qint64 at = -1;
    bool playing = false;
    int seeks = 0;
    int loads = 0;

private:
    qint64 m_duration;
    bool m_buffering = false;
};

} // namespace testing_support
