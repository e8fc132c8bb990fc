/*
 * Runs the control bar: presses and hovers become bus events or calls on the peers, and bus events
 * become new labels, tips and selections. The constructor makes the six buttons that every state
 * has, and setState() adds the others when a state first needs them, so the handlers test those
 * for null. init() subscribes to the bus once and spreads the first update over several frames.
 * Most button looks are worked out afresh from the model and the peers, not from what was pressed.
 * Docking flights are computed here but drawn by whoever receives flightRequested.
 */
#include "meeting/controlbar/PL_SessionControl.h"

#include "controls/PopUpLayer.h"
#include "meeting/controlbar/ControlBarPeers.h"
#include "meeting/controlbar/ControlBarTexts.h"
#include "meeting/controlbar/Logging.h"
#include "meeting/controlbar/PL_SessionWizardHolder.h"
#include "platform/device/Browser.h"
#include "platform/device/Scheduler.h"
#include "session/Constants.h"
#include "session/KissMetrics.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"
#include "session/ServerCalls.h"

using namespace Qt::StringLiterals;

namespace meeting {

namespace {

// The bar that last ran init(). The guarded pointer turns null when that bar is destroyed, so
// sessionHandler() can return null.
QPointer<PL_SessionControl> s_sessionHandler;

// The webcam seat an event is about: the server's record carries it, a
// tile's own event comes from the tile.
QString seatOf(const session::BusEvent &event)
{
    if (event.eventData().isContainer())
        return event.eventData()[u"seat"].toString();
    // A tile without a seat property, like an event without a tile, gives an empty string.
    const QObject *tile = event.intendedTarget();
    return tile ? tile->property("seat").toString() : QString();
}

// An empty label or tip is allowed: the talk button is made without a tip because refresh() writes
// it. The button comes back unconnected, and the caller wires its signals.
template <typename Button>
std::unique_ptr<Button> makeButton(const QString &name, QStringView label, QStringView toolTip, const QString &icon)
{
    auto button = std::make_unique<Button>();
    button->setObjectName(name);
    button->setLabel(label.toString());
    button->setToolTip(toolTip.toString());
    button->setIconImage(icon);
    return button;
}

} // namespace

using Toggle = controls::SessionControlToggleButton;
using Push = controls::SessionControlButton;
using session::MeetingEvent;

// The peers are kept by reference and must outlive the bar. The model may be null, which is why
// the handlers test it before use. Nothing is heard from the bus until init().
PL_SessionControl::PL_SessionControl(ControlBarPeers &peers, QObject *parent)
    : QObject(parent), m_peers(peers), m_model(session::PL_ModelLocator::getInstance())
{
    m_btnTalk = makeButton<Toggle>(u"btnTalk"_s, bartext::micLabel, {}, u"mic"_s);
    m_btnSpeakers =
        makeButton<Toggle>(u"btnSpeakers"_s, bartext::speakersLabel, bartext::speakersTooltip, u"headphones"_s);
    m_btnPhone = makeButton<Toggle>(u"btnPhone"_s, bartext::phoneButtonLabel, bartext::phoneButtonTooltip, u"phone"_s);
    m_btnWebcam = makeButton<Toggle>(u"btnWebcam"_s, bartext::webcamLabel, bartext::webcamOnTooltip, u"videocam"_s);
    m_btnHelp = makeButton<Push>(u"btnHelp"_s, bartext::helpLabel, bartext::helpTooltip, u"help_outline"_s);
    m_btnExit = makeButton<Push>(u"btnExit"_s, bartext::exitLabel, bartext::exitTooltip, u"logout"_s);

    connect(m_btnTalk.get(), &Toggle::clicked, this, &PL_SessionControl::talkPressed);
    connect(m_btnSpeakers.get(), &Toggle::clicked, this, &PL_SessionControl::speakersPressed);
    connect(m_btnPhone.get(), &Toggle::clicked, this, &PL_SessionControl::phonePressed);
    connect(m_btnWebcam.get(), &Toggle::clicked, this, &PL_SessionControl::webcamPressed);
    // Reaching the webcam button closes the strip that a neighbouring button may have opened. The
    // signal also fires when the pointer leaves, hence the test.
    connect(m_btnWebcam.get(), &Toggle::hoveredChanged, this, [this] {
        if (m_btnWebcam->isHovered())
            dispatch(MeetingEvent::HIDE_SUB_NAV);
    });
    connect(m_btnHelp.get(), &Push::clicked, this, &PL_SessionControl::helpPressed);
    connect(m_btnExit.get(), &Push::clicked, this, [this] { m_peers.leaveMeeting(); });
    setSessionTextFlow(QString());
}

PL_SessionControl::~PL_SessionControl() = default;

PL_SessionControl *PL_SessionControl::sessionHandler() { return s_sessionHandler.data(); }

void PL_SessionControl::init()
{
    // Set before the early returns, so sessionHandler() finds this bar even without a model or in
    // the recording app.
    s_sessionHandler = this;
    if (!m_model)
        return;
    // In the recording app the bar stays hidden, subscribes to nothing and schedules no start-up
    // steps.
    if (m_model->rootVariableVO()->isRecordingApp()) {
        m_shown = false;
        return;
    }
    // Keeps a second call from subscribing all the handlers again and repeating the start-up
    // steps.
    if (m_isInit)
        return;
    m_isInit = true;

    // These events share one handler because refresh() rereads the model and the peers; all it
    // takes from the event is the seat.
    for (QStringView type : {MeetingEvent::ON_VIDEO_CONFERENCE_PUBLISH_START,
                             MeetingEvent::ON_VIDEO_CONFERENCE_PUBLISH_STOP,
                             MeetingEvent::ON_VIDEO_CONFERENCE_PUBLISH_FAILED,
                             MeetingEvent::VID_CONF_START_PUBLISH,
                             MeetingEvent::VID_CONF_STOP_PUBLISH,
                             MeetingEvent::CONFERENCE_CALL_MODE_CHANGED,
                             MeetingEvent::ON_BROADCAST_VIDEO_UNPAUSE,
                             MeetingEvent::SEND_BROADCAST_BUTTON_EVENT,
                             MeetingEvent::ON_NO_MIC_FOUND})
        listen(type, &PL_SessionControl::onRefreshEvent);
    // Refreshes the buttons too, then the talk button's level.
    listen(MeetingEvent::YOU_TUBE_CURRENT_STATE, &PL_SessionControl::onWebVideoState);
    listen(MeetingEvent::SESSION_STATUS_ID, &PL_SessionControl::onSessionStatus);
    listen(MeetingEvent::ON_END_MEETING_PRESSED, &PL_SessionControl::onEndMeetingPressed);
    listen(MeetingEvent::ADD_MESSAGE_TO_HISTORY, &PL_SessionControl::onChatMessage);
    listen(MeetingEvent::CHAT_VISIBLE_STATUS, &PL_SessionControl::onChatStatus);
    listen(MeetingEvent::MEETING_AUDIO_MUTING_STATE, &PL_SessionControl::onMeetingAudioMutingState);
    listen(MeetingEvent::MAKE_PRESENTER_SCREEN, &PL_SessionControl::onRoleEvent);
    listen(MeetingEvent::MAKE_VIEWER_SCREEN, &PL_SessionControl::onRoleEvent);
    listen(MeetingEvent::IS_RECORDING, &PL_SessionControl::onIsRecording);
    listen(MeetingEvent::SHOW_SUB_NAV_WITH_INDEX, &PL_SessionControl::onShowSubNav);
    listen(MeetingEvent::HIDE_SUB_NAV, &PL_SessionControl::onHideSubNav);

    // Each start-up step on a frame of its own, once the screen around the bar is built.
    auto &scheduler = m_model->scheduler();
    // The first frame refreshes the buttons, the second sets the end-meeting text and the third
    // calls updateCurrentState(). That waits again, so the view state is set on the fourth frame
    // and the end button on the fifth.
    scheduler.nextFrame(this, [this, &scheduler] {
        refresh(nullptr);
        scheduler.nextFrame(this, [this, &scheduler] {
            checkStartSession();
            scheduler.nextFrame(this, [this] { updateCurrentState(); });
        });
    });
}

// Lets init() name a member function for each event type. The handler is captured by value because
// the lambda outlives this call.
void PL_SessionControl::listen(QStringView type, void (PL_SessionControl::*handler)(const session::BusEvent &))
{
    m_model->messageTarget()->listen(
        type, this, [this, handler](const session::BusEvent &event) { (this->*handler)(event); });
}

void PL_SessionControl::setState(ViewState state)
{
    // Controls are made before the state is announced, so that whoever reacts to stateChanged
    // finds them. This runs even for an unchanged state: the first state asked for may equal the
    // member's initial value while its buttons do not exist yet.
    createControlsFor(state);
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

void PL_SessionControl::createControlsFor(ViewState state)
{
    // The share button stands for the whole presenter set, which is made in one go. Both sets are
    // kept when the role changes, so a bar that went from viewer to presenter holds the mood
    // button as well. A non-null button therefore doesn't tell which state the bar is in.
    if (state == Presenter && !m_btnShare) {
        m_btnShare = makeButton<Toggle>(
            u"btnShare"_s, bartext::shareTextFlow, bartext::shareTextFlowTooltip, u"present_to_all"_s);
        m_btnAttendees = makeButton<Toggle>(
            u"btnAttendees"_s, bartext::attendeesTextFlow, bartext::attendeesTextFlowTooltip, u"people"_s);
        m_btnChat = makeButton<Toggle>(u"btnChat"_s, bartext::chatTextFlow, bartext::chatTextFlowTooltip, u"chat"_s);
        m_btnRecord = makeButton<Toggle>(
            u"btnRecord"_s, bartext::recordTextFlow, bartext::recordTextFlowTooltip, u"fiber_manual_record"_s);
        m_btnInvite =
            makeButton<Push>(u"btnInvite"_s, bartext::inviteTextFlow, bartext::meetingURLTooltip, u"person_add"_s);
        m_btnShowMeetingAudioStates = makeButton<Push>(u"btnShowMeetingAudioStates"_s,
                                                       bartext::meetingAudioStatesLabel,
                                                       bartext::meetingAudioStatesTooltip,
                                                       u"tune"_s);
        // The caption comes from the stored text, because checkStartSession() may have set it
        // before this button existed.
        m_btnEndMeeting =
            makeButton<Push>(u"btnEndMeeting"_s, m_sessionTextFlow, bartext::endMeetingTextFlowTooltip, u"call_end"_s);
        connect(m_btnShare.get(), &Toggle::clicked, this, &PL_SessionControl::btnShareClick);
        // Hovering opens the strip's share page just as a click does; leaving the button fires the
        // same signal and is skipped.
        connect(m_btnShare.get(), &Toggle::hoveredChanged, this, [this] {
            if (m_btnShare->isHovered())
                btnShareClick();
        });
        connect(m_btnAttendees.get(), &Toggle::clicked, this, &PL_SessionControl::btnAttendeesClick);
        connect(m_btnChat.get(), &Toggle::clicked, this, &PL_SessionControl::btnChatClick);
        connect(m_btnRecord.get(), &Toggle::clicked, this, &PL_SessionControl::recordPressed);
        connect(m_btnInvite.get(), &Push::clicked, this, &PL_SessionControl::invitePressed);
        connect(m_btnShowMeetingAudioStates.get(), &Push::clicked, this, [this] {
            m_peers.openDialog(ControlBarPeers::Dialog::MeetingOptions);
        });
        connect(m_btnEndMeeting.get(), &Push::clicked, this, &PL_SessionControl::endMeetingPressed);
        // Carries a choice made earlier with setLabelsShown() over to buttons that did not exist
        // then, before they are announced.
        setLabelsShown(m_labelsShown);
        Q_EMIT controlsCreated();
    } else if (state != Presenter && !m_compMoodSetting) {
        // Both viewer states, sharing or not, use this one button, so going from one to the other
        // makes nothing new.
        m_compMoodSetting =
            makeButton<Push>(u"compMoodSetting"_s, bartext::moodLabel, bartext::moodTooltip, u"sentiment_satisfied"_s);
        auto showMood = [this] { dispatch(MeetingEvent::SHOW_SUB_NAV_WITH_INDEX, SUBNAV_MOOD); };
        connect(m_compMoodSetting.get(), &Push::clicked, this, showMood);
        connect(m_compMoodSetting.get(), &Push::hoveredChanged, this, [this, showMood] {
            if (m_compMoodSetting->isHovered())
                showMood();
        });
        setLabelsShown(m_labelsShown);
        Q_EMIT controlsCreated();
    }
}

void PL_SessionControl::dispatch(QStringView type, const amf::Value &data)
{
    // Without a model there is no bus, and the event is dropped silently.
    if (m_model)
        m_model->messageTarget()->dispatchEvent(MeetingEvent(type, false, false, data));
}

void PL_SessionControl::setSessionTextFlow(const QString &text)
{
    // The button is written before the comparison, so it gets the text even when the stored one is
    // equal; the early return saves only the signal.
    if (m_btnEndMeeting)
        m_btnEndMeeting->setLabel(text);
    if (m_sessionTextFlow == text)
        return;
    m_sessionTextFlow = text;
    Q_EMIT sessionTextFlowChanged();
}

// Recomputes the webcam, talk, phone and speakers buttons. `event` may be null, as on the first
// frame, and only the webcam part looks at it.
void PL_SessionControl::refresh(const session::BusEvent *event)
{
    if (!m_model)
        return;
    // There are three cases. Without a broadcast the button offers to turn the webcam on. During
    // one, an event about the participant's own seat clears the tip. A null event or one about
    // another seat leaves the button as it is: with the own seat "3", an event from seat "5"
    // changes nothing here.
    if (!m_model->isBroadcastingVideo()) {
        m_btnWebcam->setLabel(bartext::webcamLabel.toString());
        m_btnWebcam->setToolTip(bartext::webcamOnTooltip.toString());
    } else if (const amf::Value seat = m_peers.myBroadcastingSeat();
               !seat.isUndefined() && event && seatOf(*event) == seat.toString()) {
        m_btnWebcam->setLabel(bartext::webcamLabel.toString());
        m_btnWebcam->setToolTip(QString());
    }

    const bool muted = m_peers.isMuted();
    const bool canUnmute = m_peers.canUnmuteSelf();
    m_btnTalk->setSelected(false);
    // A playing web video turns the button off whatever the muting. Otherwise only a muted
    // participant who may not unmute loses it: muted with the right to unmute keeps it on, since
    // the button is the way back.
    m_btnTalk->setEnabled(!m_model->isYouTubeVideoPlaying() && (!muted || canUnmute));

    session::User *user = m_model->currentUser();
    if (m_model->isListeningTelephone()) {
        m_btnTalk->setLabel(bartext::phoneLabel.toString());
        if (user && !user->freeSwitchMemberID().isMissing()) {
            // The first two flags count in every muting state, isQAMuted() only in state 2. A
            // participant with only that flag set, in state 1, counts as unmuted and gets the tip
            // for muting.
            const bool phoneMuted = user->isPresenterMuted() || user->isSelfMuted() ||
                (user->isQAMuted() && m_model->meetingAudioMutingState() == 2);
            m_btnTalk->setToolTip((phoneMuted ? bartext::phoneUnmuteTooltip : bartext::phoneMuteTooltip).toString());
        } else {
            m_btnTalk->setToolTip(bartext::phoneDialInInfoTooltip.toString());
        }
    } else {
        m_btnTalk->setLabel(bartext::micLabel.toString());
        m_btnTalk->setToolTip(m_peers.mutingStateText());
    }

    // The container repeats the tip only while the button is disabled. This has to follow the
    // enabling and the tip above, as it reads both back from the button.
    const QString containerTip = m_btnTalk->isEnabled() ? QString() : m_btnTalk->toolTip();
    if (containerTip != m_talkContainerToolTip) {
        m_talkContainerToolTip = containerTip;
        Q_EMIT talkContainerToolTipChanged();
    }
    // The two are set from the same flag, so after a refresh exactly one of them is selected.
    m_btnPhone->setSelected(m_model->isListeningTelephone());
    m_btnSpeakers->setSelected(!m_model->isListeningTelephone());
}

void PL_SessionControl::onWebVideoState(const session::BusEvent &event)
{
    refresh(&event);
    // The model has taken the same event first, so its flag is already current.
    const double level = m_model->isYouTubeVideoPlaying() ? 0 : 30;
    // Further player events that leave the playing flag alone end here, so the signal marks a real
    // change of level.
    if (level == m_talkActivityLevel)
        return;
    m_talkActivityLevel = level;
    Q_EMIT talkActivityLevelChanged();
}

// Works before the end button exists, unlike setButtonState(): the text is stored and the button
// picks it up when made. A status other than active or completed leaves the text alone.
void PL_SessionControl::checkStartSession()
{
    if (!m_model || !m_model->isPresenter())
        return;
    const double status = m_model->sessionStatusID();
    if (status == session::SessionStatus::ACTIVE)
        setSessionTextFlow(bartext::END_SESSION.toString());
    else if (status == session::SessionStatus::COMPLETED)
        setSessionTextFlow(bartext::MEETING_COMPLETED.toString());
}

void PL_SessionControl::updateCurrentState()
{
    if (!m_model)
        return;
    auto &scheduler = m_model->scheduler();
    // The role is read when the frame comes, not at the call, so a change made in between still
    // counts.
    scheduler.nextFrame(this, [this, &scheduler] {
        if (!m_model)
            return;
        // Presenter is tested first, so a presenter who also counts as a sharing attendee gets the
        // presenter's bar.
        setState(m_model->isPresenter() ? Presenter : m_model->isSharingAttendee() ? ViewerSharing : Viewer);
        // Has to follow setState(), which may only now have made the end button that
        // setButtonState() needs.
        scheduler.nextFrame(this, [this] { setButtonState(); });
    });
}

void PL_SessionControl::setButtonState()
{
    // A bar that has only been a viewer's has no end button, so status changes pass it by.
    if (!m_btnEndMeeting || !m_model)
        return;
    const double status = m_model->sessionStatusID();
    if (status == session::SessionStatus::ACTIVE) {
        setSessionTextFlow(bartext::END_SESSION.toString());
        m_btnEndMeeting->setToolTip(bartext::endMeetingActiveTooltip.toString());
    } else if (status == session::SessionStatus::COMPLETED) {
        setSessionTextFlow(bartext::MEETING_COMPLETED.toString());
        m_btnEndMeeting->setToolTip(bartext::endMeetingFinishedTooltip.toString());
        // Going back to an active status restores the text and the tip but does not enable the
        // button again.
        m_btnEndMeeting->setEnabled(false);
    }
}

void PL_SessionControl::onSessionStatus(const session::BusEvent &) { setButtonState(); }

// The caption changes at once. The tip and the disabling follow when setButtonState() finds the
// completed status in the model.
void PL_SessionControl::onEndMeetingPressed(const session::BusEvent &)
{
    setSessionTextFlow(bartext::MEETING_COMPLETED.toString());
    if (session::ServerCalls *calls = m_model ? m_model->serverCalls() : nullptr)
        calls->call(u"client_SetSessionStatus"_s, nullptr, {}, {}, {amf::Value(session::SessionStatus::COMPLETED)});
    else
        qCWarning(lcControlBar) << "no connection to end the meeting on";
}

void PL_SessionControl::onChatMessage(const session::BusEvent &)
{
    if (!m_model)
        return;
    if (!m_btnChat || m_model->isChatAvailableToAttendees() || m_peers.isDockedAndShowing(ControlBarPeers::Panel::Chat))
        return;
    // Counts up by one for each message that gets this far, until btnChatClick() opens the chat
    // and sets it back to 0.
    m_btnChat->setNotificationCount(m_btnChat->notificationCount() + 1);
}

// The event's data is not read: any report about the chat's visibility clears the selection.
void PL_SessionControl::onChatStatus(const session::BusEvent &)
{
    if (m_btnChat)
        m_btnChat->setSelected(false);
}

void PL_SessionControl::onMeetingAudioMutingState(const session::BusEvent &event)
{
    if (!m_model)
        return;
    // A presenter's bar and an event without data are passed over. The `true` asks the peers to
    // announce the new state.
    if (!event.eventData().isMissing() && !m_model->isPresenter())
        m_peers.setCurrentUserMicOrPhoneState(true);
}

void PL_SessionControl::onIsRecording(const session::BusEvent &event)
{
    // Takes the value from the event, whereas recordPressed() reads it from the model.
    if (m_btnRecord)
        m_btnRecord->setSelected(event.eventData().toBool());
}

void PL_SessionControl::onShowSubNav(const session::BusEvent &event)
{
    if (!m_model)
        return;
    // Only while the share button is on screen, which is the presenter's state.
    if (!m_btnShare || m_state != Presenter)
        return;
    // Content being shared keeps the button selected whichever page the strip opens on. With
    // nothing shared, the share page selects it and the audio page clears it.
    m_btnShare->setSelected(event.eventData().toNumber() == SUBNAV_SHARE || m_model->contentIsBeingShared());
}

void PL_SessionControl::onHideSubNav(const session::BusEvent &)
{
    if (!m_model)
        return;
    // While content is shared the selection outlasts the strip.
    if (m_btnShare && !m_model->contentIsBeingShared())
        m_btnShare->setSelected(false);
}

void PL_SessionControl::talkPressed()
{
    if (!m_model)
        return;
    // Asks the peers again although refresh() disables the button in this case, since the muting
    // may have changed after the last refresh.
    if (m_peers.isMuted() && !m_peers.canUnmuteSelf())
        return;
    session::KissMetrics::recordEvent(session::KissMetricsEvents::CLICKED_TALK);
    m_peers.toggleMute();
    // Comes after the toggle, so that the peers work from the new muting state.
    m_peers.setCurrentUserMicOrPhoneState(true);
}

// Only the hover opens the strip's audio page; a press on the talk button goes to talkPressed()
// and changes the muting.
void PL_SessionControl::talkContainerHovered() { dispatch(MeetingEvent::SHOW_SUB_NAV_WITH_INDEX, SUBNAV_AUDIO); }

void PL_SessionControl::speakersPressed()
{
    if (!m_model)
        return;
    // Pressed while already listening on the device, there is nothing to switch.
    if (m_model->isListeningTelephone())
        m_peers.useMicrophone();
    // Runs on both paths, so the button ends up selected even if the press itself switched it off.
    m_model->scheduler().after(this, 200, [this] { m_btnSpeakers->setSelected(true); });
}

void PL_SessionControl::phonePressed()
{
    if (!m_model)
        return;
    // The switch is made only when not yet on the telephone, but the event below goes out on every
    // press.
    if (!m_model->isListeningTelephone())
        m_peers.useTelephone();
    dispatch(MeetingEvent::ON_BUTTON_BROADCAST_MIC_PHONE_ONLY);
}

void PL_SessionControl::webcamPressed()
{
    session::KissMetrics::recordEvent(session::KissMetricsEvents::CLICKED_CAM);
    // A press only asks for the broadcast, so it leaves no selection behind. The label and tip
    // change in refresh(), when the publishing events arrive.
    m_btnWebcam->setSelected(false);
    dispatch(MeetingEvent::ON_BUTTON_BROADCAST);
}

void PL_SessionControl::btnShareClick() { dispatch(MeetingEvent::SHOW_SUB_NAV_WITH_INDEX, SUBNAV_SHARE); }

void PL_SessionControl::btnAttendeesClick()
{
    using Panel = ControlBarPeers::Panel;
    // The peers are asked on each press. A flag kept in the bar could go stale when the list is
    // hidden by other means.
    if (m_peers.isDockedAndShowing(Panel::AttendeeList))
        m_peers.hideListInControlBar(Panel::AttendeeList);
    else
        m_peers.showListInControlBar(Panel::AttendeeList);
}

void PL_SessionControl::btnChatClick()
{
    using Panel = ControlBarPeers::Panel;
    if (m_peers.isDockedAndShowing(Panel::Chat)) {
        m_peers.hideListInControlBar(Panel::Chat);
        return;
    }
    // Reset only on opening. While the chat is docked and showing, onChatMessage() adds nothing,
    // so hiding it has no count to clear.
    if (m_btnChat)
        m_btnChat->setNotificationCount(0);
    m_peers.showListInControlBar(Panel::Chat);
}

void PL_SessionControl::recordPressed()
{
    if (!m_model)
        return;
    session::KissMetrics::recordEvent(session::KissMetricsEvents::CLICKED_RECORD);
    // The press opens a dialog and starts no recording, so the selection is put back to what the
    // model says. onIsRecording() changes it when the recording does.
    m_btnRecord->setSelected(m_model->isRecording());
    m_peers.openDialog(ControlBarPeers::Dialog::Recording);
}

void PL_SessionControl::invitePressed()
{
    session::KissMetrics::recordEvent(session::KissMetricsEvents::CLICKED_INVITE_OTHERS);
    m_peers.openDialog(ControlBarPeers::Dialog::Invite);
}

void PL_SessionControl::helpPressed()
{
    if (!m_model)
        return;
    session::KissMetrics::recordEvent(session::KissMetricsEvents::CLICKED_HELP);
    m_model->browser().open(m_peers.supportSite(), u"_blank"_s);
}

void PL_SessionControl::endMeetingPressed()
{
    if (!m_model)
        return;
    // With any other status, a finished meeting's included, the press does nothing.
    if (m_model->sessionStatusID() == session::SessionStatus::ACTIVE)
        doEndSessionClick();
}

// Only opens the dialog. The meeting itself is ended by onEndMeetingPressed(), when that event
// comes over the bus.
void PL_SessionControl::doEndSessionClick()
{
    controls::PopUpLayer *layer = m_peers.meetingPopUps();
    if (!layer) {
        qCWarning(lcControlBar) << "no meeting screen to open the end-of-meeting dialog over";
        return;
    }
    session::PL_ModalDialogPanel::open(*layer, std::make_unique<PL_SessionWizardHolder>());
}

// Remembers which item draws a button, so that itemOf() can tell where a flight begins or ends.
// Placing the same button again replaces its item, and a null button is ignored.
void PL_SessionControl::placeButton(QObject *button, QQuickItem *item)
{
    if (button)
        m_buttonItems.insert(button, item);
}

// Buttons not made yet are left out, so callers need no null test. A new button has to be added to
// this list, or setLabelsShown() will pass it over.
std::vector<controls::SessionControlButtonBase *> PL_SessionControl::buttons() const
{
    std::vector<controls::SessionControlButtonBase *> all;
    for (controls::SessionControlButtonBase *button :
         std::initializer_list<controls::SessionControlButtonBase *>{m_btnTalk.get(),
                                                                     m_btnSpeakers.get(),
                                                                     m_btnPhone.get(),
                                                                     m_btnWebcam.get(),
                                                                     m_btnHelp.get(),
                                                                     m_btnExit.get(),
                                                                     m_btnShare.get(),
                                                                     m_btnAttendees.get(),
                                                                     m_btnChat.get(),
                                                                     m_btnRecord.get(),
                                                                     m_btnInvite.get(),
                                                                     m_btnShowMeetingAudioStates.get(),
                                                                     m_btnEndMeeting.get(),
                                                                     m_compMoodSetting.get()})
        if (button)
            all.push_back(button);
    return all;
}

void PL_SessionControl::setLabelsShown(bool shown)
{
    // Stored as well as applied, because createControlsFor() needs it for buttons made later.
    m_labelsShown = shown;
    for (controls::SessionControlButtonBase *button : buttons())
        button->setLabelVisible(shown);
}

void PL_SessionControl::setDockContainers(QQuickItem *attendeeList, QQuickItem *chat)
{
    m_attendeeListContainer = attendeeList;
    m_chatContainer = chat;
    Q_EMIT dockContainersChanged();
}

void PL_SessionControl::fly(QQuickItem *source, const DockFlight &flight)
{
    Q_EMIT flightRequested(source, flight.from, flight.to, flight.fromOpacity, flight.toOpacity, flight.durationMs);
}

// Takes either an item itself or a button known from placeButton(). A control that is neither
// gives null, and the docking calls then draw nothing.
QQuickItem *PL_SessionControl::itemOf(QObject *control) const
{
    if (auto *item = qobject_cast<QQuickItem *>(control))
        return item;
    return m_buttonItems.value(control).data();
}

namespace {

// Flights are drawn over the whole screen, so every place is taken in its coordinates.
QRectF sceneRect(const QQuickItem *item) { return item->mapRectToScene(QRectF(QPointF(0, 0), item->size())); }

} // namespace

void PL_SessionControl::moveToDock(QQuickItem *source, QObject *dockTarget, bool force)
{
    QQuickItem *target = itemOf(dockTarget);
    if (!target || !source || !m_model)
        return;
    // Both times are in the scheduler's milliseconds, so they can be compared directly.
    if (!dockFlightShows(m_model->scheduler().now(), m_peers.timeLoaded(), force))
        return;
    // The flight starts at the source's present opacity, so a half-faded panel does not jump to
    // full strength first.
    fly(source, flightIntoDock(sceneRect(source), sceneRect(target), source->opacity()));
}

// Asks for the drawing only and moves neither the source nor the destination. If any of the items
// or the model is missing, no flight is requested.
void PL_SessionControl::moveFromDock(QQuickItem *source, QObject *dockButton, QQuickItem *destination, bool force)
{
    QQuickItem *button = itemOf(dockButton);
    if (!button || !destination || !source || !m_model)
        return;
    if (!dockFlightShows(m_model->scheduler().now(), m_peers.timeLoaded(), force))
        return;
    // The source gives only its size and the button only its top left corner. With the button at
    // (200, 600), a source of 300 by 400 and a destination at (20, 80) that is 320 wide, the
    // flight goes from (200, 600), 300 by 400, to (20, 80), 320 by 400.
    fly(source, flightOutOfDock(source->size(), sceneRect(button).topLeft(), sceneRect(destination)));
}

} // namespace meeting
