#pragma once

// Plays one composition on one clock: a single time, play, pause and seek
// for all of its recorded streams. The clock runs on the scheduler and holds
// while an element on at the moment waits for its media; the player starts
// by itself only when asked to.

#include "platform/composition/Element.h"

#include "platform/device/Scheduler.h"

#include <memory>

namespace composition {

class Player : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint64 currentTime READ currentTime NOTIFY currentTimeChanged)
    Q_PROPERTY(qint64 duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(PlayState playState READ playState NOTIFY playStateChanged)
    Q_PROPERTY(qreal volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(bool muted READ isMuted WRITE setMuted NOTIFY mutedChanged)
    Q_PROPERTY(quint32 bufferTime READ bufferTime WRITE setBufferTime NOTIFY bufferTimeChanged)
    Q_PROPERTY(bool autoPlay READ autoPlay WRITE setAutoPlay NOTIFY autoPlayChanged)
public:
    enum class PlayState {
        Loading, // the composition is not ready yet
        Ready,   // ready, not started, or stopped
        Playing,
        Paused,
        Buffering,     // playing, with the clock held for media
        PlaybackError, // nothing in the composition can be played
    };
    Q_ENUM(PlayState)

    // How often the clock moves while playing.
    static constexpr int kTickMs = 40;

    Player(device::Scheduler &scheduler, std::unique_ptr<Element> root, QObject *parent = nullptr);
    ~Player() override;

    Element &root() const { return *m_root; }

    // Milliseconds on the composition's timeline.
    qint64 currentTime() const { return m_time; }
    qint64 duration() const;
    PlayState playState() const { return m_state; }

    // The sound of the whole composition: 0 to 1, and muted or not.
    qreal volume() const { return m_volume; }
    void setVolume(qreal volume);
    bool isMuted() const { return m_muted; }
    void setMuted(bool muted);
    // How far ahead of the clock the media server is asked to send, in milliseconds.
    quint32 bufferTime() const { return m_bufferTime; }
    void setBufferTime(quint32 ms);
    // Whether the player starts by itself once its composition is ready; off by default.
    bool autoPlay() const { return m_autoPlay; }
    void setAutoPlay(bool on);

    bool canPlay() const;
    bool canPause() const;
    // Whether a seek to `ms` would be taken now.
    bool canSeekTo(qint64 ms) const;

    // Each answers false, changing nothing, when the composition does not allow it now.
    bool play();
    bool pause();
    bool seek(qint64 ms);
    // Pauses and goes back to the start.
    void stop();

Q_SIGNALS:
    void currentTimeChanged(qint64 ms);
    void durationChanged(qint64 ms);
    void playStateChanged(composition::Player::PlayState state);
    // The clock reached the end; the player has stopped there.
    void complete();
    void volumeChanged();
    void mutedChanged();
    void bufferTimeChanged();
    void autoPlayChanged();

private:
    void tick();
    void setTime(qint64 ms);
    void setState(PlayState state);
    void rootChanged();
    void startClock();
    void stopClock();

    device::Scheduler &m_scheduler;
    std::unique_ptr<Element> m_root;
    qint64 m_time = 0;
    qint64 m_lastDuration = Element::kUnknown;
    PlayState m_state = PlayState::Loading;
    bool m_wantsPlay = false; // play() was asked and no pause since
    bool m_positioned = false;
    device::Scheduler::TimerId m_clock = 0;
    qint64 m_lastTick = 0;
    qreal m_volume = 1;
    bool m_muted = false;
    quint32 m_bufferTime = 3000;
    bool m_autoPlay = false;
};

} // namespace composition
