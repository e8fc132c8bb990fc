/*
 * Builds a ring of lines and runs a timer that announces, tick by tick, which one lights up.
 * Changes to the ring's look are gathered by invalidateRing into one buildRing on the next frame.
 * The turn needs both play() and a shown skin: startTimer checks these, then scheduleNext and fire
 * keep calling each other until one of them ends.
 */
#include "controls/Spinner.h"

#include <QVariantMap>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace controls {

Spinner::Spinner(device::Scheduler &scheduler, QObject *parent) : QObject(parent), m_scheduler(scheduler)
{
    // While this first frame is pending, invalidateRing returns early, so early setters queue no
    // second build.
    m_buildFrame = m_scheduler.nextFrame(this, [this] {
        m_buildFrame = 0;
        buildRing();
        if (m_autoPlay)
            play();
    });
}

qreal Spinner::effectiveTickWidth(int tickWidth, qreal size) { return tickWidth == -1 ? size / 10 : tickWidth; }

// A speed of 1000 with fade speed 1 gives 600.
int Spinner::fadeDuration(int fadeSpeed, int speed) { return fadeSpeed == 1 ? speed * 6 / 10 : fadeSpeed; }

QList<QLineF> Spinner::ringGeometry(int numTicks, qreal size, qreal tickWidth)
{
    QList<QLineF> ring;
    if (numTicks < 1)
        return ring;
    const qreal r = size / 2;
    const qreal step = 2 * std::numbers::pi / numTicks;
    // The circle at the inner ends is as long as numTicks + 2 tick widths, so neighbours don't
    // touch there. 12 ticks of width 3 give a radius of about 6.68; with size 30 the outer radius
    // is 12.
    const qreal inner = (numTicks + 2) * tickWidth / (2 * std::numbers::pi);
    const qreal outer = r - tickWidth;
    ring.reserve(numTicks);
    for (int i = 0; i < numTicks; ++i) {
        const qreal a = i * step;
        const qreal sx = std::sin(a);
        const qreal cy = std::cos(a);
        // The cosine is subtracted because y grows downwards; tick 0 runs from about (15, 8.32) to
        // (15, 3).
        ring.append(QLineF(r + inner * sx, r - inner * cy, r + outer * sx, r - outer * cy));
    }
    return ring;
}

QVariantList Spinner::ticks() const
{
    QVariantList out;
    out.reserve(m_ring.size());
    for (const QLineF &line : m_ring) {
        out.append(QVariantMap{{u"x1"_s, line.x1()},
                               {u"y1"_s, line.y1()},
                               {u"x2"_s, line.x2()},
                               {u"y2"_s, line.y2()},
                               {u"width"_s, m_ringWidth},
                               {u"color"_s, m_tickColor}});
    }
    return out;
}

void Spinner::invalidateRing()
{
    if (m_buildFrame)
        return;
    m_buildFrame = m_scheduler.nextFrame(this, [this] {
        m_buildFrame = 0;
        buildRing();
    });
}

void Spinner::buildRing()
{
    // A running turn is stopped and played afresh, so it starts over with the new tick count.
    const bool wasPlaying = m_playing;
    stop();
    m_ringWidth = effectiveTickWidth(m_tickWidth, m_size);
    m_ring = ringGeometry(m_numTicks, m_size, m_ringWidth);
    Q_EMIT ticksChanged();
    if (wasPlaying)
        play();
}

void Spinner::play()
{
    if (m_playing)
        return;
    m_playing = true;
    m_firings = 0;
    startTimer();
}

void Spinner::stop()
{
    if (!m_playing)
        return;
    m_playing = false;
    device::cancelTimer(m_scheduler, m_timer);
}

void Spinner::startTimer()
{
    device::cancelTimer(m_scheduler, m_timer);
    // Returning here leaves m_playing set, so a hidden spinner starts its timer once
    // setShown(true) calls this again.
    if (!m_playing || !m_shown || m_numTicks < 1)
        return;
    m_startedAt = m_scheduler.now();
    // The firing count goes on across a restart, so the light resumes at the following tick while
    // due times are measured from now.
    m_firingsAtStart = m_firings;
    scheduleNext();
}

void Spinner::scheduleNext()
{
    // Each firing is due at a whole multiple of the exact interval, so a turn
    // of 12 ticks takes the full speed and not 12 rounded intervals.
    const qint64 n = m_firings - m_firingsAtStart + 1;
    // At speed 1000 with 12 ticks, firings fall due at 83, 167, 250 and so on up to 1000. A late
    // firing shortens the next wait, down to 0.
    const qint64 due = m_startedAt + qint64(std::llround(n * interval()));
    const int wait = int(std::max<qint64>(0, due - m_scheduler.now()));
    m_timer = m_scheduler.after(this, wait, [this] {
        m_timer = 0;
        fire();
    });
}

void Spinner::fire()
{
    ++m_firings;
    const int index = int(m_firings % m_numTicks);
    // After numTicks is raised from 12 to 16, indexes 12 to 15 have no line until the ring is
    // rebuilt.
    if (index < m_ring.size())
        Q_EMIT tickLit(index, fadeDuration(m_fadeSpeed, m_speed));
    // Checked again because a handler of tickLit may have stopped or hidden the spinner.
    if (m_playing && m_shown)
        scheduleNext();
}

void Spinner::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
    if (shown)
        startTimer();
    else
        device::cancelTimer(m_scheduler, m_timer);
}

void Spinner::setNumTicks(int numTicks)
{
    // At least one tick is needed, since the count is a divisor in interval() and fire().
    if (m_numTicks == numTicks || numTicks < 1)
        return;
    m_numTicks = numTicks;
    Q_EMIT numTicksChanged();
    invalidateRing();
}

void Spinner::setSize(qreal size)
{
    if (m_size == size)
        return;
    m_size = size;
    Q_EMIT sizeChanged();
    invalidateRing();
}

void Spinner::setTickWidth(int tickWidth)
{
    if (m_tickWidth == tickWidth)
        return;
    m_tickWidth = tickWidth;
    Q_EMIT tickWidthChanged();
    invalidateRing();
}

void Spinner::setSpeed(int speed)
{
    if (m_speed == speed || speed < 1)
        return;
    m_speed = speed;
    Q_EMIT speedChanged();
    // A waiting timer was set for the old speed, so timing restarts from now.
    if (m_timer)
        startTimer();
}

void Spinner::setFadeSpeed(int fadeSpeed)
{
    if (m_fadeSpeed == fadeSpeed)
        return;
    m_fadeSpeed = fadeSpeed;
    Q_EMIT fadeSpeedChanged();
}

void Spinner::setTickColor(const QColor &color)
{
    if (m_tickColor == color)
        return;
    m_tickColor = color;
    Q_EMIT tickColorChanged();
    // The colour travels inside ticks(), so the skin needs a ticksChanged to pick it up.
    invalidateRing();
}

} // namespace controls
