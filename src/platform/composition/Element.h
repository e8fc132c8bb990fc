#pragma once

// One element of a media composition: a recorded stream, a gap, or a serial
// or parallel composition of other elements. Every element lives on its own
// local timeline, which starts at 0; the composition above it tells it where
// on that timeline the player's clock stands. A time outside [0, duration)
// means that the element is not on at the moment.

#include <QFlags>
#include <QObject>

namespace composition {

enum class LoadState { Uninitialised, Loading, Ready, PlaybackError };

// What an element lets the player do with it.
enum class Capability {
    Load = 0x01,
    Play = 0x02,
    Pause = 0x04,
    Seek = 0x08,
    Time = 0x10, // it has a duration and a current time
    Audio = 0x20,
    Visual = 0x40,
    Buffer = 0x80,
};
Q_DECLARE_FLAGS(Capabilities, Capability)
Q_DECLARE_OPERATORS_FOR_FLAGS(Capabilities)

class Element : public QObject
{
    Q_OBJECT
public:
    // A duration not known yet.
    static constexpr qint64 kUnknown = -1;

    explicit Element(QObject *parent = nullptr) : QObject(parent) {}

    // Milliseconds, or kUnknown.
    virtual qint64 duration() const = 0;
    virtual Capabilities capabilities() const = 0;
    virtual LoadState loadState() const { return m_loadState; }
    bool has(Capability capability) const { return capabilities().testFlag(capability); }

    // Starts whatever the element needs before it can play; once is enough.
    virtual void load() {}
    // The clock jumped to `ms` (a seek, or the first play).
    virtual void seekTo(qint64 ms) = 0;
    // The clock ran on to `ms`.
    virtual void advanceTo(qint64 ms) = 0;
    virtual void setPlaying(bool playing) = 0;
    // True while the element holds the clock back, waiting for its media.
    virtual bool isBuffering() const { return false; }

    // The sound of whatever the element holds: 0 to 1, and muted or not.
    virtual void setVolume(qreal volume) { m_volume = volume; }
    virtual void setMuted(bool muted) { m_muted = muted; }
    qreal volume() const { return m_volume; }
    bool isMuted() const { return m_muted; }
    // How far ahead of the clock the media server is asked to send, for streams inside.
    virtual void setBufferTime(quint32 ms) { Q_UNUSED(ms) }

Q_SIGNALS:
    void loadStateChanged(composition::LoadState state);
    void durationChanged();
    void capabilitiesChanged();
    void bufferingChanged();

protected:
    void setLoadState(LoadState state);

private:
    LoadState m_loadState = LoadState::Uninitialised;
    qreal m_volume = 1;
    bool m_muted = false;
};

// Whether local time `ms` lies within an element of `duration`.
inline bool isWithin(qint64 ms, qint64 duration) { return ms >= 0 && (duration == Element::kUnknown || ms < duration); }

} // namespace composition
