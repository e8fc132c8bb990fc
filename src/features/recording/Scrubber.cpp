/*
 * Connects the playback bar to the media player in both directions. Nothing is wired until the
 * recording is announced; then the player's time, duration and state signals move the bar, with
 * time and state passed on as bus events, while presses, drags and volume changes go to the player
 * or, for seeking, onto the bus. Bar time and player time are separate scales that differ by the
 * edited beginning except in the editor's view, so values are converted with barTime() and
 * playerTime(). A flag suspends updates from the player while the participant drags.
 */
#include "Scrubber.h"

#include "features/recording/PlayStates.h"
#include "features/recording/RecordingPlaybackLogic.h"

#include "controls/CustomAlert.h"
#include "platform/composition/Player.h"
#include "platform/device/Scheduler.h"
#include "session/Formatter.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"

#include <QLoggingCategory>
#include <QUrl>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using session::BusEvent;
using session::MeetingEvent;

namespace recording {
namespace {

Q_LOGGING_CATEGORY(lcScrubber, "velmora.recording.Scrubber")

session::PL_ModelLocator &model() { return *session::PL_ModelLocator::getInstance(); }

bool editorView() { return model().rootVariableVO()->showAgenda(); }

// Rounded, not truncated: 1.005 * 1000 is slightly below 1005 in a double and would otherwise lose
// a millisecond.
qint64 toMs(double seconds) { return qint64(std::llround(seconds * 1000)); }

// The marker a command gets, if any.
using Marker = Scrubber::Marker;

// Returns nothing for a command that gets no arrow, including one without a name. The third value
// marks the edited beginning and end, which are drawn only in the editor's view.
std::optional<Marker> markerFor(const RecordingCommand &c)
{
    if (!c.commandName)
        return std::nullopt;
    const QString &name = *c.commandName;
    const amf::Value &a = c.commandArguments;
    if (name == u"FCAVPresence.SOVideoPlaying") {
        const amf::Value v = a[u"v"];
        // Compared as text, so a boolean and its string spelling take the same path; a value of
        // another type gets no marker.
        if (v.isBool() || v.isString()) {
            const QString text = v.toString();
            if (text == u"true")
                return Marker{a[u"speaker"].toString() + u" starts video"_s, u"gray"};
            if (text == u"false")
                return Marker{a[u"speaker"].toString() + u" stops video"_s, u"gray"};
        }
        return std::nullopt;
    }
    if (name == MeetingEvent::VID_CONF_START_PUBLISH)
        return Marker{a[u"speaker"].toString() + u" starts broadcasting"_s, u"gray"};
    if (name == MeetingEvent::SCREEN_SHARE_START)
        return Marker{a[u"UserName"].toString() + u" starts screen sharing"_s, u"gray"};
    if (name == u"editedCuePoint")
        return Marker{c.commandNameCustom, u"gray"};
    if (name == u"editedBeginningPoint")
        return Marker{u"Viewer Beginning"_s, u"green", true};
    if (name == u"editedEndPoint")
        return Marker{u"Viewer End"_s, u"red", true};
    return std::nullopt;
}

} // namespace

std::vector<Scrubber::PlacedMarker> Scrubber::mergeCloseMarkers(std::vector<PlacedMarker> markers)
{
    // Markers of one colour closer than an arrow's width would be drawn over
    // each other, and only the top one could be touched: they become one
    // arrow, at the first of them, whose tooltip lists each in time order.
    std::stable_sort(
        markers.begin(), markers.end(), [](const PlacedMarker &a, const PlacedMarker &b) { return a.x < b.x; });
    std::vector<PlacedMarker> out;
    for (PlacedMarker &next : markers) {
        // The distance is measured from the arrow's own position, not from the last marker joined
        // to it. If the arrow width were 10, gray markers at 0, 8 and 12 would give arrows at 0
        // and 12: 8 joins the first, 12 is too far from 0.
        auto joined = std::find_if(out.rbegin(), out.rend(), [&](const PlacedMarker &shown) {
            return shown.marker.color == next.marker.color && next.x - shown.x < CuePointItem::kSize;
        });
        if (joined != out.rend())
            joined->marker.label += u'\n' + next.marker.label;
        else
            out.push_back(std::move(next));
    }
    return out;
}

Scrubber::Scrubber(device::Scheduler &scheduler, QObject *parent) : QObject(parent), m_scheduler(scheduler) {}

Scrubber::~Scrubber() = default;

QUrl Scrubber::skin() { return QUrl(u"qrc:/Velmora/Recording/ScrubberSkin.qml"_s); }

double Scrubber::cuePointX(double barTime, double total, double barWidth, double barX)
{
    if (!(total > 0))
        return barX;
    // At 30 of 120 seconds the arrow sits a quarter of the way along the inset width, shifted by
    // barX.
    return barTime / total * (barWidth - kCuePointInset) + barX;
}

// Has to run before the recording is announced, because the set-up hangs on that one event.
void Scrubber::init()
{
    model().messageTarget()->listen(MeetingEvent::ON_RECORDING_INIT, this, [this](const BusEvent &) { setUp(); });
}

QString Scrubber::timeLabel() const
{
    return session::Formatter::formatTimeValue(m_value) + u" / "_s + session::Formatter::formatTimeValue(m_maximum);
}

QString Scrubber::playToolTip() const { return m_playing ? u"Pause"_s : u"Play"_s; }

QList<QObject *> Scrubber::cuePoints() const
{
    QList<QObject *> out;
    out.reserve(qsizetype(m_cuePoints.size()));
    for (const auto &marker : m_cuePoints)
        out.append(marker.get());
    return out;
}

// With the edited beginning at 30, player second 45 is bar second 15; in the editor's view it
// stays 45. playerTime() is the inverse, and the two must change together.
double Scrubber::barTime(double playerSeconds) const
{
    return editorView() ? playerSeconds : playerSeconds - model().editedBeginningPoint_recording_command_offset();
}

double Scrubber::playerTime(double barSeconds) const
{
    return editorView() ? barSeconds : barSeconds + model().editedBeginningPoint_recording_command_offset();
}

void Scrubber::setUp()
{
    if (m_player)
        return;
    auto *player = qobject_cast<composition::Player *>(model().trackPlayer());
    if (!player) {
        qCWarning(lcScrubber) << "the playback was announced without a player";
        return;
    }
    m_player = player;
    if (const RecordingPlaybackLogic *logic = RecordingPlaybackLogic::current())
        m_trackRoot = logic->rootContainer();
    connect(player, &composition::Player::durationChanged, this, [this] {
        setValue(m_value, model().totalScrubberDuration());
    });
    connect(player, &composition::Player::complete, this, &Scrubber::end);
    connect(
        player, &composition::Player::currentTimeChanged, this, [this](qint64 ms) { onPlayerTime(double(ms) / 1000); });
    connect(player, &composition::Player::playStateChanged, this, &Scrubber::onPlayState);
    auto *bus = model().messageTarget();
    bus->listen(MeetingEvent::FLEX_PAPER_RECORDING_START_LOAD, this, [this](const BusEvent &) {
        if (m_player)
            m_player->pause();
    });
    bus->listen(MeetingEvent::FLEX_PAPER_RECORDING_COMPLETE_LOAD, this, [this](const BusEvent &) { playRoutine(); });
    setValue(0, model().totalScrubberDuration());
    m_volume = player->volume();
    m_muted = player->isMuted();
    Q_EMIT volumeChanged();
    m_lastState = playStateName(player->playState());
    Q_EMIT readyChanged();
    m_scheduler.after(this, kFirstPlayDelayMs, [this] { playRoutine(); });
}

// Runs in up to two rounds. Paused or stopped, it asks the player to play and retries after
// kRetryMs when refused; the resulting state change calls it again, now playing, and it seeks to
// the edited beginning. With that beginning at 30 and the player at 0, the bar value is at most 0
// outside the editor's view, which selects the seek; once the value is above 0, a call while
// playing does nothing but log.
void Scrubber::playRoutine()
{
    if (!m_player)
        return;
    const double offset = model().editedBeginningPoint_recording_command_offset();
    qCInfo(lcScrubber) << "play routine: can play" << m_player->canPlay() << "can seek to the beginning"
                       << m_player->canSeekTo(toMs(offset));
    const bool playing = playStateName(m_player->playState()) == PLAYING;
    if (m_value <= 0 && playing) {
        populateScrubBarWithCuePoints();
        if (!m_player->canPlay() || !m_player->canSeekTo(toMs(offset)) || !m_player->seek(toMs(offset))) {
            m_scheduler.after(this, kRetryMs, [this] { playRoutine(); });
            return;
        }
    }
    if (!playing && !m_player->play()) {
        // Not ready yet: the composition is still loading its first media.
        m_scheduler.after(this, kRetryMs, [this] { playRoutine(); });
    }
}

void Scrubber::onPlayerTime(double seconds)
{
    // During a drag the bar keeps the dragged value, but the time event below still goes out,
    // carrying player seconds and not bar seconds.
    if (m_updatingFromPlayer)
        setValue(barTime(seconds), model().totalScrubberDuration());
    // With a maximum of 0 a value of 0 would already count as the end, so the first tick would
    // stop the playback.
    if (m_maximum > 0 && m_value >= m_maximum) {
        end();
        return;
    }
    model().messageTarget()->dispatchEvent(
        MeetingEvent(MeetingEvent::ON_RECORDING_TIME_CHANGE, true, false, amf::Value(seconds)));
}

void Scrubber::end()
{
    setPlaying(false);
    if (m_player && playStateName(m_player->playState()) != STOPPED)
        m_player->stop();
}

void Scrubber::onPlayState()
{
    if (!m_player)
        return;
    const QString state = playStateName(m_player->playState());
    // Buffering and playing are one state to the participant and to the views.
    if (state == m_lastState)
        return;
    // Stored before the calls below, since a seek or a listener may change the state and re-enter
    // this method.
    m_lastState = state;
    qCInfo(lcScrubber).noquote() << u"onPlayStateChange "_s + state;
    setPlaying(state == PLAYING);
    if (state == PLAYING)
        playRoutine();
    model().messageTarget()->dispatchEvent(MeetingEvent(PLAY_STATE_CHANGE, false, false, amf::Value(state)));
}

void Scrubber::pressPlay()
{
    if (!m_player)
        return;
    if (m_playing)
        m_player->pause();
    else
        playRoutine();
}

void Scrubber::dragStarted() { m_updatingFromPlayer = false; }

void Scrubber::dragMoved(double value)
{
    m_updatingFromPlayer = false;
    // Held at 0 or above because std::clamp needs its upper bound not below the lower. With a
    // maximum of 120, a drag to 130 gives 120.
    const double maximum = std::max(0.0, model().totalScrubberDuration());
    setValue(std::clamp(value, 0.0, maximum), maximum);
}

void Scrubber::dragEnded(double value)
{
    dragMoved(value);
    // Must follow dragMoved(), which switches the updates off.
    m_updatingFromPlayer = true;
    const double target = playerTime(m_value);
    // The bar does not seek by itself: it publishes the player time on the bus. With an edited
    // beginning of 30, a release at 15 asks for 45 outside the editor's view. When the player
    // cannot go there, the bar keeps the released value until the next player tick moves it.
    if (m_player && m_player->canSeekTo(toMs(target))) {
        qCDebug(lcScrubber).noquote() << u"************* SEEKING BEGIN "_s + amf::numberToString(target);
        model().messageTarget()->dispatchEvent(
            MeetingEvent(MeetingEvent::ON_RECORDING_SEEK, true, false, amf::Value(target)));
        return;
    }
    controls::CustomAlert::show(u"We're sorry, but that point cannot be currently seeked to ("_s +
                                    amf::numberToString(m_value) +
                                    u" seconds).  Please wait for the application to buffer to that point."_s,
                                SEEK_TITLE.toString());
}

void Scrubber::setVolume(double volume)
{
    volume = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 1.0;
    if (volume == m_volume)
        return;
    m_volume = volume;
    applyVolume();
}

void Scrubber::setMuted(bool muted)
{
    if (muted == m_muted)
        return;
    m_muted = muted;
    applyVolume();
}

void Scrubber::applyVolume()
{
    Q_EMIT volumeChanged();
    if (m_player) {
        if (m_player->volume() != m_volume)
            m_player->setVolume(m_volume);
        if (m_player->isMuted() != m_muted)
            m_player->setMuted(m_muted);
    }
    // Read back from the player where there is one, so listeners get the volume in effect. Muted
    // at 0.6 sends 0, while m_volume keeps 0.6 for unmuting.
    const double heard =
        m_player ? (m_player->isMuted() ? 0.0 : double(m_player->volume())) : (m_muted ? 0.0 : m_volume);
    model().messageTarget()->dispatchEvent(
        MeetingEvent(MeetingEvent::ON_RECORDING_VOLUME, false, false, amf::Value(heard)));
}

void Scrubber::setBarGeometry(double x, double width)
{
    if (x == m_barX && width == m_barWidth)
        return;
    m_barX = x;
    m_barWidth = width;
    populateScrubBarWithCuePoints();
}

void Scrubber::populateScrubBarWithCuePoints()
{
    // The skin may still draw the old markers until it hears of the new ones.
    for (auto &old : m_cuePoints)
        old.release()->deleteLater();
    // Only null pointers are left here; the markers themselves are deleted later by the event
    // loop.
    m_cuePoints.clear();
    const RecordingPlaybackLogic *logic = RecordingPlaybackLogic::current();
    const auto &m = model();
    const double total = m.totalScrubberDuration();
    if (logic && total > 0) {
        const bool editor = editorView();
        std::vector<PlacedMarker> placed;
        for (const auto &command : logic->recordingScriptArray()) {
            std::optional<Marker> marker = markerFor(*command);
            if (!marker || (marker->edit && !editor))
                continue;
            const double t = command->commandTime;
            // Outside the editor's view only commands between the beginning and end points count,
            // both included: with points 30 and 90, one at 90 stays and one at 95 goes.
            if (!marker->edit && !editor && (t < m.recordingBeginningPointTime() || t > m.recordingEndPointTime()))
                continue;
            placed.push_back({cuePointX(barTime(t), total, m_barWidth, m_barX), std::move(*marker)});
        }
        for (const PlacedMarker &shown : mergeCloseMarkers(std::move(placed))) {
            auto item = std::make_unique<CuePointItem>(shown.x, kCuePointY);
            item->setLabel(shown.marker.label);
            item->setColor(shown.marker.color);
            m_cuePoints.push_back(std::move(item));
        }
    }
    // Sent even when no marker was placed, so the skin drops the old ones.
    Q_EMIT cuePointsChanged();
}

void Scrubber::setValue(double value, double maximum)
{
    if (value == m_value && maximum == m_maximum)
        return;
    m_value = value;
    m_maximum = maximum;
    Q_EMIT timeChanged();
}

void Scrubber::setPlaying(bool playing)
{
    if (playing == m_playing)
        return;
    m_playing = playing;
    Q_EMIT playingChanged();
}

} // namespace recording
