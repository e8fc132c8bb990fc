#pragma once

// The playback bar: a play toggle, a scrub bar with the recording's cue
// points above it and a volume bar. Once playback is built it owns the
// recording's player: it starts the first play at the viewer's beginning,
// turns the player's time into the bar's time and into the replay's ticks,
// turns drags into seeks and passes the volume and the play state on to the
// views. The toggle shows what the player really does.

#include "features/recording/CuePointItem.h"

#include "platform/composition/Player.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace device {
class Scheduler;
}

namespace recording {

class Scrubber : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the meeting screen")
    Q_PROPERTY(bool ready READ isReady NOTIFY readyChanged)
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playingChanged)
    Q_PROPERTY(double value READ value NOTIFY timeChanged)
    Q_PROPERTY(double maximum READ maximum NOTIFY timeChanged)
    Q_PROPERTY(QString timeLabel READ timeLabel NOTIFY timeChanged)
    Q_PROPERTY(double volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(bool muted READ isMuted NOTIFY volumeChanged)
    Q_PROPERTY(QList<QObject *> cuePoints READ cuePoints NOTIFY cuePointsChanged)
    Q_PROPERTY(QObject *trackRoot READ trackRoot NOTIFY readyChanged)
    Q_PROPERTY(QString playToolTip READ playToolTip NOTIFY playingChanged)

public:
    static constexpr int kFirstPlayDelayMs = 2000;
    static constexpr int kRetryMs = 1000;
    static constexpr double kCuePointY = -14;
    static constexpr double kCuePointInset = 15;
    static constexpr QStringView SEEK_TITLE = u"Cannot complete seek";

    explicit Scrubber(device::Scheduler &scheduler, QObject *parent = nullptr);
    ~Scrubber() override;

    static QUrl skin();

    // Where a cue point sits on a bar at `barX` of `barWidth` that spans `total` seconds.
    static double cuePointX(double barTime, double total, double barWidth, double barX);

    struct Marker
    {
        QString label;
        QStringView color;
        bool edit = false;
    };
    struct PlacedMarker
    {
        double x = 0;
        Marker marker;
    };
    // The markers as drawn: those of one colour that would overlap are one.
    static std::vector<PlacedMarker> mergeCloseMarkers(std::vector<PlacedMarker> markers);

    // Listens for the built playback; the meeting screen calls it when it makes the bar.
    void init();

    bool isReady() const { return m_player != nullptr; }
    bool isPlaying() const { return m_playing; }
    double value() const { return m_value; }
    double maximum() const { return m_maximum; }
    QString timeLabel() const;
    double volume() const { return m_volume; }
    bool isMuted() const { return m_muted; }
    QList<QObject *> cuePoints() const;
    QObject *trackRoot() const { return m_trackRoot; }
    QString playToolTip() const;

    // Bar time from player time, and back.
    double barTime(double playerSeconds) const;
    double playerTime(double barSeconds) const;

    // Gestures of the skin.
    Q_INVOKABLE void pressPlay();
    Q_INVOKABLE void dragStarted();
    Q_INVOKABLE void dragMoved(double value);
    Q_INVOKABLE void dragEnded(double value);
    Q_INVOKABLE void setVolume(double volume);
    Q_INVOKABLE void setMuted(bool muted);
    // The scrub bar's place within the bar, where the markers are laid out.
    Q_INVOKABLE void setBarGeometry(double x, double width);

    void populateScrubBarWithCuePoints();

Q_SIGNALS:
    void readyChanged();
    void playingChanged();
    void timeChanged();
    void volumeChanged();
    void cuePointsChanged();

private:
    void setUp();
    void playRoutine();
    void onPlayerTime(double seconds);
    void onPlayState();
    void end();
    void setValue(double value, double maximum);
    void setPlaying(bool playing);
    void applyVolume();

    device::Scheduler &m_scheduler;
    QPointer<composition::Player> m_player;
    QPointer<QObject> m_trackRoot;
    bool m_playing = false;
    bool m_updatingFromPlayer = true;
    double m_value = 0;
    double m_maximum = 0;
    double m_volume = 1;
    bool m_muted = false;
    double m_barX = 0;
    double m_barWidth = 0;
    QString m_lastState;
    std::vector<std::unique_ptr<CuePointItem>> m_cuePoints;
};

} // namespace recording
