/*
 * Drives a tree of elements from one repeating timer. Each tick measures the scheduler time since
 * the last one, moves the root with advanceTo and publishes the new time, unless the root reports
 * buffering, when time stands still. The root's load, duration and buffering signals all arrive in
 * rootChanged, which reads the root afresh and adjusts the play state. m_wantsPlay keeps the wish
 * to play apart from the state shown, so a spell of buffering can end in Playing again.
 */
#include "platform/composition/Player.h"

#include "platform/composition/Logging.h"

namespace composition {

Player::Player(device::Scheduler &scheduler, std::unique_ptr<Element> root, QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_root(std::move(root))
{
    connect(m_root.get(), &Element::loadStateChanged, this, &Player::rootChanged);
    connect(m_root.get(), &Element::durationChanged, this, &Player::rootChanged);
    connect(m_root.get(), &Element::bufferingChanged, this, &Player::rootChanged);
    m_root->load();
    // A root that was loaded before it came here may emit nothing from load(), so its present
    // state and duration are read once directly.
    rootChanged();
}

Player::~Player() = default;

qint64 Player::duration() const { return m_root->duration(); }

void Player::setVolume(qreal volume)
{
    volume = qBound<qreal>(0, volume, 1);
    // qFuzzyCompare works relative to its operands and is of no use against 0; adding 1 to both
    // sides makes a volume of 0 comparable.
    if (qFuzzyCompare(volume + 1, m_volume + 1))
        return;
    m_volume = volume;
    m_root->setVolume(volume);
    Q_EMIT volumeChanged();
}

void Player::setMuted(bool muted)
{
    if (muted == m_muted)
        return;
    m_muted = muted;
    m_root->setMuted(muted);
    Q_EMIT mutedChanged();
}

void Player::setBufferTime(quint32 ms)
{
    if (ms == m_bufferTime)
        return;
    m_bufferTime = ms;
    m_root->setBufferTime(ms);
    Q_EMIT bufferTimeChanged();
}

void Player::setAutoPlay(bool on)
{
    if (on == m_autoPlay)
        return;
    m_autoPlay = on;
    Q_EMIT autoPlayChanged();
    if (on && m_state == PlayState::Ready)
        play();
}

bool Player::canPlay() const { return m_root->loadState() == LoadState::Ready && m_root->has(Capability::Play); }

bool Player::canPause() const { return m_root->loadState() == LoadState::Ready && m_root->has(Capability::Pause); }

bool Player::canSeekTo(qint64 ms) const
{
    const qint64 length = duration();
    return m_root->loadState() == LoadState::Ready && m_root->has(Capability::Seek) && length != Element::kUnknown &&
        ms >= 0 && ms <= length;
}

bool Player::play()
{
    if (!canPlay())
        return false;
    // The elements do not know where the clock stands until told, so the first play places the
    // root before running it. A later play resumes where pause left it, without a seek.
    if (!m_positioned) {
        m_positioned = true;
        m_root->seekTo(m_time);
    }
    m_wantsPlay = true;
    m_root->setPlaying(true);
    startClock();
    setState(m_root->isBuffering() ? PlayState::Buffering : PlayState::Playing);
    return true;
}

bool Player::pause()
{
    if (!canPause())
        return false;
    m_wantsPlay = false;
    stopClock();
    m_root->setPlaying(false);
    setState(PlayState::Paused);
    return true;
}

bool Player::seek(qint64 ms)
{
    if (!canSeekTo(ms))
        return false;
    m_positioned = true;
    m_root->seekTo(ms);
    // The clock's reference moves as well, so time passed since the last tick is not added on top
    // of the new position.
    m_lastTick = m_scheduler.now();
    setTime(ms);
    if (m_wantsPlay)
        setState(m_root->isBuffering() ? PlayState::Buffering : PlayState::Playing);
    return true;
}

void Player::stop()
{
    m_wantsPlay = false;
    stopClock();
    m_root->setPlaying(false);
    m_root->seekTo(0);
    setTime(0);
    // A composition still loading or already failed keeps that state, since Ready would announce
    // something that cannot be played.
    if (m_state != PlayState::Loading && m_state != PlayState::PlaybackError)
        setState(PlayState::Ready);
}

void Player::startClock()
{
    m_lastTick = m_scheduler.now();
    if (!m_clock)
        m_clock = m_scheduler.every(this, kTickMs, [this] { tick(); });
}

void Player::stopClock() { device::cancelTimer(m_scheduler, m_clock); }

void Player::tick()
{
    const qint64 now = m_scheduler.now();
    const qint64 elapsed = now - m_lastTick;
    // The reference moves even while buffering, so held time is dropped and not made up later.
    // With ticks at 1000, 1040 and 1080 and a hold seen at 1040, the tick at 1080 adds 40 ms, not
    // 80.
    m_lastTick = now;
    if (m_root->isBuffering()) {
        setState(PlayState::Buffering);
        return;
    }
    setState(PlayState::Playing);
    const qint64 length = duration();
    qint64 next = m_time + elapsed;
    // In a composition of 10000 ms, 9980 + 40 becomes 10000. An unknown length sets no limit and
    // brings no completion.
    if (length != Element::kUnknown && next >= length)
        next = length;
    m_root->advanceTo(next);
    setTime(next);
    if (length != Element::kUnknown && next >= length) {
        m_wantsPlay = false;
        stopClock();
        m_root->setPlaying(false);
        setState(PlayState::Ready);
        Q_EMIT complete();
    }
}

void Player::rootChanged()
{
    if (const qint64 length = duration(); length != m_lastDuration) {
        m_lastDuration = length;
        Q_EMIT durationChanged(length);
    }
    switch (m_root->loadState()) {
    case LoadState::PlaybackError:
        stopClock();
        setState(PlayState::PlaybackError);
        return;
    case LoadState::Ready:
        if (m_state == PlayState::Loading) {
            setState(PlayState::Ready);
            if (m_autoPlay)
                play();
        }
        break;
    case LoadState::Loading:
        // Tracks added after the player was made: it waits for them as for the first.
        if (m_state == PlayState::Ready)
            setState(PlayState::Loading);
        break;
    default:
        break;
    }
    if (m_wantsPlay && (m_state == PlayState::Playing || m_state == PlayState::Buffering))
        setState(m_root->isBuffering() ? PlayState::Buffering : PlayState::Playing);
}

void Player::setTime(qint64 ms)
{
    if (ms == m_time)
        return;
    m_time = ms;
    Q_EMIT currentTimeChanged(ms);
}

void Player::setState(PlayState state)
{
    if (state == m_state)
        return;
    qCDebug(lcComposition) << "play state" << state;
    m_state = state;
    Q_EMIT playStateChanged(state);
}

} // namespace composition
