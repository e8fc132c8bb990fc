/*
 * Keeps the local player in step with the meeting's shared video slots. Slot changes arrive on the
 * bus and load, play, pause or seek the player; in the other direction the player's events, and a
 * timer on the client that chose the video, write state and position back through
 * updateServerState(). canUpdateServer() decides who may write, using the claim that
 * clickHandler() puts into the slots. m_currentVideoID prevents a reload of the same video, and
 * m_isTransitioningStates holds back the player's events while a role change reloads it.
 */
#include "YouTubeManager.h"

#include "controls/CustomAlert.h"
#include "session/LogManager.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"
#include "session/SharedObjectProxy.h"
#include "session/User.h"

#include <cmath>

using namespace Qt::StringLiterals;
using session::BusEvent;
using session::MeetingEvent;

namespace webvideo {

namespace {

const QString kCategory = u"YouTubeManager"_s;

session::PL_ModelLocator &model() { return *session::PL_ModelLocator::getInstance(); }
bool inPlayback() { return model().rootVariableVO()->isRecordingPlayback(); }

amf::Value slot(QStringView name)
{
    const auto *slots = qobject_cast<session::SharedSlots *>(model().plMainSharedObject());
    return slots ? slots->getProperty(name) : amf::Value();
}

// Writing needs a SharedObjectProxy, while slot() is content with SharedSlots; with another kind
// of object, or none, the write is dropped silently.
void writeSlot(QStringView name, const amf::Value &value)
{
    if (auto *proxy = qobject_cast<session::SharedObjectProxy *>(model().plMainSharedObject()))
        proxy->setProperty(name.toString(), value);
}

bool isEmpty(const amf::Value &value) { return value.isNull() || value.isUndefined(); }

bool sharingOn() { return slot(MeetingEvent::YOU_TUBE_SHARING_ON).toBool(); }

void log(const QString &message) { session::LogManager::infoLog(message, kCategory); }

} // namespace

// The copy into m_links has to be made before m_player moves `links` away, so the order of the
// members counts. setState() later builds the presenter control from that copy.
YouTubeManager::YouTubeManager(device::Scheduler &scheduler, VideoLinks links, QObject *parent)
    : PL_CustomPanel(parent), m_scheduler(scheduler), m_links(links), m_http(scheduler),
      m_player(scheduler, m_http, std::move(links))
{}

YouTubeManager::~YouTubeManager()
{
    // Another manager may have registered since; its entry is left alone.
    if (model().youTubeManager() == this)
        model().setYouTubeManager(nullptr);
}

void YouTubeManager::init()
{
    // Recorded first, so that updateStateAndYouTubeControls(), reached through isOnHandler()
    // below, sees no change of role and does not load the video an extra time.
    m_showControls = model().isPresenter();
    auto *bus = model().messageTarget();
    bus->listen(MeetingEvent::YOU_TUBE_SHARING_ON, this, [this](const BusEvent &) { isOnHandler(); });
    bus->listen(
        MeetingEvent::YOU_TUBE_VIDEO_ID, this, [this](const BusEvent &) { onYouTubeVideoIdSharedObjectHandler(); });
    bus->listen(MeetingEvent::YOU_TUBE_CURRENT_STATE, this, [this](const BusEvent &) { onCurrentState(); });
    bus->listen(MeetingEvent::YOU_TUBE_TIME, this, [this](const BusEvent &) { onTime(); });
    bus->listen(MeetingEvent::ON_YOUTUBE_LOAD, this, [this](const BusEvent &event) {
        loadVideo(event.eventData().toString());
    });
    // A claim on the player shows at once as a lock, also for a touch, which
    // has no pointer coming onto the player before it presses.
    for (QStringView claim : {MeetingEvent::YOU_TUBE_CONTROLLER, MeetingEvent::YOU_TUBE_LAST_CONTROL_TIME})
        bus->listen(claim, this, [this](const BusEvent &) {
            if (m_state == ViewState::Presenter)
                pointerOntoPlayer();
        });
    if (inPlayback()) {
        bus->listen(PLAYBACK_PLAY_STATE, this, [this](const BusEvent &event) {
            followPlayState(event.eventData().toString());
        });
        bus->listen(MeetingEvent::ON_RECORDING_VOLUME, this, [this](const BusEvent &event) {
            onRecordingVolumeChange(event.eventData());
        });
        // A seek puts the video away; the replay that follows loads it again if it is still shared at the target.
        bus->listen(MeetingEvent::ON_RECORDING_SEEK, this, [this](const BusEvent &) {
            setVideoLoaded(false);
            // Without this, the same id would count as already loaded and be skipped by the
            // replay.
            m_currentVideoID.clear();
            m_player.close();
        });
    }
    // Takes up what the slots already hold instead of waiting for their next change.
    isOnHandler();
    model().setYouTubeManager(this);
    // The base's role registrations; its first role operation finds the role unchanged.
    creationComplete();

    // The player's own events; a video loaded above was fetched with the
    // player's kind as it stood before.
    connect(&m_player, &EmbeddedVideoPlayer::youTubeEvent, this, &YouTubeManager::onPlayerEvent);
    connect(&m_player, &EmbeddedVideoPlayer::clicked, this, &YouTubeManager::clickHandler);
    EmbeddedVideoPlayer::showControls(model().isPresenter());
}

void YouTubeManager::isOnHandler()
{
    const bool on = sharingOn();
    log(u"isOnHandler: "_s + (on ? u"on"_s : u"off"_s));
    if (inPlayback()) {
        if (on) {
            m_currentVideoID.clear();
            onYouTubeVideoIdSharedObjectHandler();
            setState(ViewState::Viewer);
        } else {
            close();
        }
        return;
    }
    if (model().isPresenter()) {
        setState(ViewState::Presenter);
        m_playerEventsConnected = true;
        // Holds updateServerState() back until onCurrentState() has applied the shared state;
        // otherwise this player's own state could overwrite it.
        m_isInit = false;
    } else {
        setState(ViewState::Viewer);
        m_playerEventsConnected = false;
    }
    if (on) {
        onYouTubeVideoIdSharedObjectHandler();
    } else {
        // Puts the video away on this client alone; close() would also write the reset values into
        // the slots.
        setVideoLoaded(false);
        m_currentVideoID.clear();
        m_player.close();
    }
}

void YouTubeManager::onYouTubeVideoIdSharedObjectHandler()
{
    // Skips an id that is already loaded. While this client's own choice is still loading, the
    // slot is ignored altogether, because onPlayerLoaded() will publish the new id.
    const amf::Value id = slot(MeetingEvent::YOU_TUBE_VIDEO_ID);
    if (!sharingOn() || isEmpty(id) || id.toString() == m_currentVideoID || m_iClickedLoad)
        return;
    log(u"onYouTubeVideoId: loading the shared video"_s);
    m_currentVideoID = id.toString();
    m_player.close();
    updateStateAndYouTubeControls();
    m_player.loadURL(m_currentVideoID);
}

void YouTubeManager::makePresenterScreen(const session::BusEvent *) { updateStateAndYouTubeControls(); }

void YouTubeManager::makeViewerScreen(const session::BusEvent *)
{
    // Only presenters drive the shared player: a presenter who started the
    // video and is then made a viewer stops pushing its state and position.
    if (!model().isPresenter() && !inPlayback()) {
        stopPushTimer();
        m_playerEventsConnected = false;
    }
    updateStateAndYouTubeControls();
}

QString YouTubeManager::returnState() const
{
    return (m_state == ViewState::Presenter ? PRESENTER : VIEWER).toString();
}

// Acts only on a real change of role. The kind of player is fixed when a page loads, so the kind
// is set first and the current video is then loaded again.
void YouTubeManager::updateStateAndYouTubeControls()
{
    const bool presenter = model().isPresenter();
    if (presenter == m_showControls)
        return;
    log(u"updateStateAndYouTubeControls: "_s + (presenter ? u"presenter"_s : u"viewer"_s));
    EmbeddedVideoPlayer::showControls(presenter);
    m_player.loadURL(m_currentVideoID);
    setState(presenter ? ViewState::Presenter : ViewState::Viewer);
    // Until onPlayerLoaded() clears it, events of the reloading player are not taken for a
    // presenter's actions.
    m_isTransitioningStates = true;
    m_showControls = presenter;
}

// Applies the shared state to the local player. A state without a branch here, such as -1 or
// buffering, only sets m_isInit; ended puts the video away on this client without touching the
// slots.
void YouTubeManager::onCurrentState()
{
    if (!sharingOn())
        return;
    const double s = slot(MeetingEvent::YOU_TUBE_CURRENT_STATE).toNumber();
    const double t = slot(MeetingEvent::YOU_TUBE_TIME).toNumber();
    log(u"onCurrentState: "_s + QString::number(s) + u" at "_s + QString::number(t));
    if (s == double(EmbeddedVideoPlayer::STATE_ENDED)) {
        setVideoLoaded(false);
        m_currentVideoID.clear();
        m_player.close();
    } else if (s == double(EmbeddedVideoPlayer::STATE_PLAYING)) {
        if (m_presenterControl)
            m_presenterControl->setMoveAnimated(false);
        setVideoLoaded(true);
        m_player.play();
    } else if (s == double(EmbeddedVideoPlayer::STATE_PAUSED)) {
        setVideoLoaded(true);
        m_player.pause();
    } else if (s == double(EmbeddedVideoPlayer::STATE_CUED)) {
        if (!m_currentVideoID.isEmpty()) {
            setVideoLoaded(true);
            // A cued video is started only at position 0; with t at 42 it is shown but not played.
            if (t == 0)
                m_player.play();
        }
    }
    m_isInit = true;
}

void YouTubeManager::onTime()
{
    if (!sharingOn())
        return;
    const double local = m_player.getPlayerTime();
    const double shared = slot(MeetingEvent::YOU_TUBE_TIME).toNumber();
    // Positions up to the drift apart, both ends included, are left alone.
    if (local - kDriftSeconds > shared || local + kDriftSeconds < shared) {
        log(u"onTime: seeking from "_s + QString::number(local) + u" to "_s + QString::number(shared));
        m_player.seekTo(shared);
    }
}

void YouTubeManager::onPlayerEvent(const QString &type, const QString &)
{
    // Loading and failing are handled for every role; the other events count only while
    // m_playerEventsConnected is set.
    if (type == YouTubeEvent::ON_LOAD) {
        onPlayerLoaded();
    } else if (type == YouTubeEvent::ON_FAILED) {
        onPlayerFailed();
    } else if (m_playerEventsConnected) {
        if (type == YouTubeEvent::ON_STOP) {
            onPlayerStop();
        } else if (type == YouTubeEvent::ON_PLAY || type == YouTubeEvent::ON_PAUSE || type == YouTubeEvent::ON_SEEK) {
            if (!m_isTransitioningStates)
                updateServerState();
        }
    }
}

void YouTubeManager::onPlayerLoaded()
{
    log(u"onPlayerLoaded: "_s + m_currentVideoID);
    // The position is applied before the state, so the seek is asked for ahead of play or pause.
    onTime();
    onCurrentState();
    setPlayerShown(true);
    // The id is published only now that the player has loaded it, so a choice that fails to load
    // does not reach the slot. When the change comes back over the bus, m_currentVideoID already
    // matches and nothing is reloaded.
    if (m_iClickedLoad) {
        writeSlot(MeetingEvent::YOU_TUBE_VIDEO_ID, amf::Value(m_currentVideoID));
        stopPushTimer();
        m_timer = m_scheduler.every(this, kPushIntervalMs, [this] { updateServerState(); });
        m_iClickedLoad = false;
    }
    m_isTransitioningStates = false;
}

void YouTubeManager::onPlayerFailed()
{
    log(u"onPlayerFailed: "_s + m_currentVideoID);
    if (!model().rootVariableVO()->isRecordingApp())
        controls::CustomAlert::show(u"Sorry, we couldn't load that YouTube Video."_s, u"Could not load video"_s);
    // While this was set, ids from the slot were ignored; after a failed choice they count again.
    m_iClickedLoad = false;
}

void YouTubeManager::onPlayerStop()
{
    if (m_isTransitioningStates || !canUpdateServer())
        return;
    log(u"onPlayerStop: the controlling player ended"_s);
    writeSlot(MeetingEvent::YOU_TUBE_VIDEO_ID, amf::Value::null());
    writeSlot(MeetingEvent::YOU_TUBE_CURRENT_STATE, amf::Value(-1));
    writeSlot(MeetingEvent::YOU_TUBE_TIME, amf::Value(0));
    // Writes the player's own state over the -1 above: ended is 0, and 0 is what makes
    // onCurrentState() put the video away.
    updateServerState();
}

void YouTubeManager::updateServerState()
{
    if (!m_isInit || !canUpdateServer())
        return;
    writeSlot(MeetingEvent::YOU_TUBE_CURRENT_STATE, amf::Value(m_player.getPlayerState()));
    writeSlot(MeetingEvent::YOU_TUBE_TIME, amf::Value(m_player.getPlayerTime()));
}

bool YouTubeManager::isPushing() const { return m_timer && m_scheduler.isActive(m_timer); }

double YouTubeManager::serverClockMs() const
{
    const QDateTime clock = model().currentServerTime();
    // Falls back to this device's clock while the meeting's time is not valid. Claim times are
    // compared between clients, so the shared clock comes first.
    return double((clock.isValid() ? clock : m_scheduler.currentDateTime()).toMSecsSinceEpoch());
}

// Passes when the player is unclaimed, claimed by this user, claimed longer ago than
// kControlHoldMs, or fed by this client's own push timer. If user 7 holds the claim and user 3
// asks, only the last two can let 3 through. It is more than a question: the answer also switches
// the player's controls on or off, and pointerOntoPlayer() relies on that.
bool YouTubeManager::canUpdateServer()
{
    const amf::Value controller = slot(MeetingEvent::YOU_TUBE_CONTROLLER);
    const amf::Value lastControl = slot(MeetingEvent::YOU_TUBE_LAST_CONTROL_TIME);
    const session::User *me = model().currentUser();
    bool pass = !m_isTransitioningStates && isEmpty(controller);
    if (!pass && me && !isEmpty(controller))
        pass = controller.toNumber() == me->uniqueID();
    if (!pass && !isEmpty(lastControl)) {
        const double at = lastControl.toNumber();
        // A claim exactly kControlHoldMs old still holds, and one without a finite time does not
        // lapse.
        pass = std::isfinite(at) && serverClockMs() - at > kControlHoldMs;
    }
    if (!pass)
        pass = isPushing();
    m_player.setControlsEnabled(pass);
    return pass;
}

void YouTubeManager::pointerOntoPlayer()
{
    if (m_state != ViewState::Presenter)
        return;
    if (!canUpdateServer())
        scheduleLockCheck();
}

void YouTubeManager::scheduleLockCheck()
{
    // While another presenter holds the player, look again until the hold lapses.
    if (m_lockCheck && m_scheduler.isActive(m_lockCheck))
        return;
    m_lockCheck = m_scheduler.after(this, 250, [this] {
        // Cleared first, so that pointerOntoPlayer() can arm the next check.
        m_lockCheck = 0;
        pointerOntoPlayer();
    });
}

void YouTubeManager::clickHandler()
{
    // A click claims the player only where this client may write already; a further click by the
    // holder renews the claim's time.
    if (!model().isPresenter() || !canUpdateServer())
        return;
    const session::User *me = model().currentUser();
    if (!me)
        return;
    log(u"click: taking the player's controls"_s);
    writeSlot(MeetingEvent::YOU_TUBE_CONTROLLER, amf::Value(me->uniqueID()));
    writeSlot(MeetingEvent::YOU_TUBE_LAST_CONTROL_TIME, amf::Value(serverClockMs()));
}

void YouTubeManager::loadVideo(const QString &id)
{
    log(u"loadVideo: "_s + id);
    m_currentVideoID = id;
    EmbeddedVideoPlayer::showControls(model().isPresenter());
    m_player.loadURL(id);
    // onPlayerLoaded() reads this slot through onTime(); a position left by the last video would
    // make the new one seek there.
    writeSlot(MeetingEvent::YOU_TUBE_TIME, amf::Value(0));
    // Marks the load as this client's own, for onPlayerLoaded() to publish. The failure of a
    // refused id comes later through the scheduler, so it still finds the mark and clears it.
    m_iClickedLoad = true;
    setVideoLoaded(true);
    // While the video comes up the panel's layout shifts: the link entry glides along until it plays.
    if (m_presenterControl)
        m_presenterControl->setMoveAnimated(true);
}

// Ends the sharing for the meeting, or in playback for this client alone. The push timer has to
// stop too, or it would go on writing state into the slots just reset.
void YouTubeManager::close()
{
    log(u"close"_s);
    setVideoLoaded(false);
    m_currentVideoID.clear();
    resetYouTubeVars();
    stopPushTimer();
    m_player.close();
}

void YouTubeManager::resetYouTubeVars()
{
    if (inPlayback())
        return;
    // Goes first: once sharing reads as off, onCurrentState() and onTime() ignore the resets that
    // follow.
    writeSlot(MeetingEvent::YOU_TUBE_SHARING_ON, amf::Value(false));
    writeSlot(MeetingEvent::YOU_TUBE_VIDEO_ID, amf::Value::null());
    writeSlot(MeetingEvent::YOU_TUBE_CURRENT_STATE, amf::Value(-1));
    writeSlot(MeetingEvent::YOU_TUBE_TIME, amf::Value(0));
    writeSlot(MeetingEvent::YOU_TUBE_CONTROLLER, amf::Value::null());
    writeSlot(MeetingEvent::YOU_TUBE_LAST_CONTROL_TIME, amf::Value::null());
}

void YouTubeManager::followPlayState(const QString &playState)
{
    if (playState == u"playing")
        m_player.play();
    else if (playState == u"paused")
        m_player.pause();
    else if (playState == u"stopped")
        m_player.close();
}

void YouTubeManager::onRecordingVolumeChange(const amf::Value &volume)
{
    // An event without a volume leaves the player's as it was.
    if (isEmpty(volume))
        return;
    m_player.setVolume(volume.toNumber());
}

void YouTubeManager::setState(ViewState state)
{
    // Made at the first presenter state and kept through later role changes, so its onClose counts
    // only while that state is current. It stands before the comparison below, so a panel already
    // in the presenter state gets its control too.
    if (state == ViewState::Presenter && !m_presenterControl) {
        m_presenterControl = std::make_unique<YouTubePresenterControl>(m_links);
        connect(m_presenterControl.get(), &YouTubePresenterControl::onClose, this, [this] {
            if (m_state == ViewState::Presenter)
                close();
        });
    }
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
    Q_EMIT currentStateChanged();
}

void YouTubeManager::setVideoLoaded(bool loaded)
{
    if (loaded == m_videoLoaded)
        return;
    m_videoLoaded = loaded;
    Q_EMIT videoLoadedChanged();
}

void YouTubeManager::setPlayerShown(bool shown)
{
    if (shown == m_playerShown)
        return;
    m_playerShown = shown;
    Q_EMIT playerShownChanged();
}

void YouTubeManager::stopPushTimer() { device::cancelTimer(m_scheduler, m_timer); }

} // namespace webvideo
