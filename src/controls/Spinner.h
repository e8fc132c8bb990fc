#pragma once

// Shows that something is in progress: a ring of short ticks in which one tick
// after the other lights up and fades, so a bright tick runs clockwise around
// the ring. The turn only runs while the skin is on screen, so an idle or
// hidden spinner costs no frames.

#include "platform/device/Scheduler.h"

#include <QColor>
#include <QLineF>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace controls {

class Spinner : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++ with a scheduler")
    Q_PROPERTY(int numTicks READ numTicks WRITE setNumTicks NOTIFY numTicksChanged)
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(int tickWidth READ tickWidth WRITE setTickWidth NOTIFY tickWidthChanged)
    Q_PROPERTY(int speed READ speed WRITE setSpeed NOTIFY speedChanged)
    Q_PROPERTY(int fadeSpeed READ fadeSpeed WRITE setFadeSpeed NOTIFY fadeSpeedChanged)
    Q_PROPERTY(QColor tickColor READ tickColor WRITE setTickColor NOTIFY tickColorChanged)
    // The ring as the skin draws it: {x1, y1, x2, y2, width, color} for each tick, tick 0 straight up.
    Q_PROPERTY(QVariantList ticks READ ticks NOTIFY ticksChanged)
    // From the skin: whether it is on screen.
    Q_PROPERTY(bool shown READ isShown WRITE setShown NOTIFY shownChanged)

public:
    static constexpr int kDefaultNumTicks = 12;
    static constexpr qreal kDefaultSize = 30;
    static constexpr int kDefaultTickWidth = 3;
    static constexpr int kDefaultSpeed = 1000;
    static constexpr int kDefaultFadeSpeed = 600;
    // A tick at rest, between its turns.
    static constexpr qreal kRestingOpacity = 0.1;

    // The ring is built and, with autoPlay, the turn started on the next frame,
    // so properties set right after construction count.
    explicit Spinner(device::Scheduler &scheduler, QObject *parent = nullptr);

    int numTicks() const { return m_numTicks; }
    void setNumTicks(int numTicks);
    qreal size() const { return m_size; }
    void setSize(qreal size);
    int tickWidth() const { return m_tickWidth; }
    // -1 means a tenth of the size.
    void setTickWidth(int tickWidth);
    int speed() const { return m_speed; }
    void setSpeed(int speed);
    int fadeSpeed() const { return m_fadeSpeed; }
    // 1 stands for six tenths of the speed.
    void setFadeSpeed(int fadeSpeed);
    QColor tickColor() const { return m_tickColor; }
    void setTickColor(const QColor &color);
    bool autoPlay() const { return m_autoPlay; }
    void setAutoPlay(bool autoPlay) { m_autoPlay = autoPlay; }
    bool isPlaying() const { return m_playing; }
    bool isShown() const { return m_shown; }
    void setShown(bool shown);
    QVariantList ticks() const;

    Q_INVOKABLE void play();
    Q_INVOKABLE void stop();

    // Tick i of the ring, from its inner to its outer end.
    static QList<QLineF> ringGeometry(int numTicks, qreal size, qreal tickWidth);
    static qreal effectiveTickWidth(int tickWidth, qreal size);
    static int fadeDuration(int fadeSpeed, int speed);

Q_SIGNALS:
    void numTicksChanged();
    void sizeChanged();
    void tickWidthChanged();
    void speedChanged();
    void fadeSpeedChanged();
    void tickColorChanged();
    void ticksChanged();
    void shownChanged();
    // Tick `index` lights up and fades to rest over `fadeMs`.
    void tickLit(int index, int fadeMs);

private:
    void invalidateRing();
    void buildRing();
    void startTimer();
    void scheduleNext();
    void fire();
    qreal interval() const { return qreal(m_speed) / m_numTicks; }

    device::Scheduler &m_scheduler;
    int m_numTicks = kDefaultNumTicks;
    qreal m_size = kDefaultSize;
    int m_tickWidth = kDefaultTickWidth;
    int m_speed = kDefaultSpeed;
    int m_fadeSpeed = kDefaultFadeSpeed;
    QColor m_tickColor = Qt::black;
    bool m_autoPlay = true;
    bool m_playing = false;
    bool m_shown = false;
    QList<QLineF> m_ring;
    qreal m_ringWidth = 0;
    device::Scheduler::TimerId m_buildFrame = 0;
    device::Scheduler::TimerId m_timer = 0;
    // Firings of the current turn, counted from 1, and when it (re)started.
    qint64 m_firings = 0;
    qint64 m_firingsAtStart = 0;
    qint64 m_startedAt = 0;
};

} // namespace controls
