/*
 * Carries out mute and unmute for participants and brings the local telephone leg and webcam into
 * line with the mute flags. toggleMute handles a press of the button: it changes the record's
 * flags and sends the record to the server. setCurrentUserMicOrPhoneState handles the effect: it
 * takes over changed flags for the own record, then asks the server to mute or unmute the phone,
 * or stops the webcam. Both paths share the model's time of the last phone request, which spaces
 * requests out, and both end by refreshing the local muting icon.
 */
#include "MuteActions.h"

#include "MutingRules.h"
#include "SlotStore.h"
#include "UserSlot.h"
#include "controls/CustomAlert.h"
#include "platform/device/Scheduler.h"
#include "session/LogManager.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"
#include "session/ServerCalls.h"

using namespace Qt::StringLiterals;

namespace participants {

SlotStore *SlotStore::of(const session::PL_ModelLocator &model)
{
    // Gives null when the users' shared object is absent or is not a SlotStore.
    return qobject_cast<SlotStore *>(model.plUserSharedObject());
}

namespace MuteActions {

namespace {

session::PL_ModelLocator &model() { return *session::PL_ModelLocator::getInstance(); }

// The time is kept once in the model, not per participant, so a request for one person also holds
// back the next for another.
double sinceLastRequest() { return double(model().scheduler().now()) - model().lastMuteUmuteTime(); }

void dispatch(QStringView type) { model().messageTarget()->dispatchEvent(session::MeetingEvent(type)); }

void logRequest(const QString &what, const session::User &u)
{
    const QString category = u"User"_s;
    session::LogManager::debugLog(what, category);
    session::LogManager::debugLog(
        u"uniqueID: %1 isSelfMuted: %2 isPresenterMuted: %3 isQAMuted: %4 "
        "isFreeSwitchMuted: %5 hasSelectedPhone: %6 freeSwitchMemberID: %7"_s.arg(amf::numberToString(u.uniqueID()))
            .arg(u.isSelfMuted())
            .arg(u.isPresenterMuted())
            .arg(u.isQAMuted())
            .arg(u.isFreeSwitchMuted())
            .arg(u.hasSelectedPhone())
            .arg(u.freeSwitchMemberID().debugString()),
        category);
}

void requestPhone(QStringView method, const session::User &u)
{
    // Stamped before the call and even when there is no server connection, so the delay runs from
    // the attempt.
    model().setLastMuteUmuteTime(double(model().scheduler().now()));
    if (auto *calls = model().serverCalls())
        calls->call(method.toString(), nullptr, {}, {}, {amf::Value(u.uniqueID())});
}

// The bridge's actual mute state of the participant's telephone leg. Only the
// server writes it, and the current participant's record never takes it over
// from the own slot, so for that record it is read from the slot itself: a
// forced check (the audio mode or the role changed) decides by what the
// bridge really does, and a leg muted in the listen-only mode is unmuted again.
bool bridgeMuted(const session::User &u)
{
    // Compared by address, so a separate record with the same id, such as the own row in the list,
    // uses its own flag. The flag is also used when there is no store or the slot holds no object.
    if (&u == model().currentUser()) {
        if (SlotStore *store = SlotStore::of(model())) {
            const amf::Value own = store->slot(UserSlot::slotName(u.uniqueID()));
            if (own.isObject())
                return own[u"isFreeSwitchMuted"].boolValue();
        }
    }
    return u.isFreeSwitchMuted();
}

void stopWebcam()
{
    // Called by name at run time, so renaming the strip's stopWebcam would still compile but no
    // longer stop the camera.
    if (QObject *strip = model().videoConference())
        QMetaObject::invokeMethod(strip, "stopWebcam");
}

} // namespace

void setLocalIcon(const session::User &u)
{
    const MutingContext meeting = MutingContext::fromModel(model());
    if (meeting.isOwn(u))
        model().setMutingIcon(MutingRules::getMutingIcon(u, meeting));
}

void mutePhone(const session::User &u)
{
    // Logged before the delay test, so requests that are dropped still appear in the log. A
    // dropped request is not queued for later.
    logRequest(u"mutePhone()"_s, u);
    if (sinceLastRequest() < kMinimumDelayMs)
        return;
    requestPhone(MUTE_PHONE, u);
}

void unmutePhone(const session::User &u)
{
    logRequest(u"unmutePhone()"_s, u);
    // A gap of exactly the minimum delay is still too short here, while mutePhone accepts it.
    if (sinceLastRequest() <= kMinimumDelayMs)
        return;
    requestPhone(UNMUTE_PHONE, u);
}

// Returns what MutingRules reports for a mute or unmute. Presses that come too soon, hit the
// limit, lead to dialling in or set a flag as presenter all return false, so false does not mean
// that nothing changed.
bool toggleMute(session::User &u)
{
    if (sinceLastRequest() < kMinimumDelayMs)
        return false;
    const MutingContext meeting = MutingContext::fromModel(model());
    bool result = false;
    if (meeting.isOwn(u) && (!u.hasSelectedPhone() || !u.isPaired())) {
        // Not on a paired telephone: the only way to be heard is to dial in.
        dispatch(session::MeetingEvent::ON_BUTTON_BROADCAST_MIC_PHONE_ONLY);
    } else {
        const bool muted = MutingRules::isMuted(u, meeting).isMuted();
        // The limit stops only unmuting; a participant who is unmuted can still be muted when the
        // count is full.
        if (muted && meeting.unmutedCallerCount >= MutingRules::kMaxUnmutedCallers) {
            controls::CustomAlert::show(
                u"Cannot unmute because maximum number of unmuted attendees has been reached."_s, u"Cannot unmute"_s);
            return false;
        }
        // In mode 2, the first press on an attendee muted by Q&A clears that flag, and the next
        // press flips the presenter flag instead.
        if (meeting.localIsPresenter && !meeting.isOwn(u)) {
            if (meeting.audioMode == 2 && u.isQAMuted())
                u.setIsQAMuted(false);
            else
                u.setIsPresenterMuted(!u.isPresenterMuted());
        } else {
            result = muted ? MutingRules::unmute(u, meeting) : MutingRules::mute(u, meeting);
        }
        UserSlot::updateUserOnServer(u, SlotStore::of(model()));
    }
    setLocalIcon(u);
    return result;
}

// More than a test: it copies the differing fields of u into the current user's record and tells
// whether there were any. Passing the current record itself finds no difference and gives false.
bool hasMutedStatesChanged(const session::User &u)
{
    session::User &current = *model().currentUser();
    bool changed = false;
    auto copy = [&changed](auto get, auto set, const session::User &from, session::User &to) {
        if (!session::sameValue((from.*get)(), (to.*get)())) {
            (to.*set)((from.*get)());
            changed = true;
        }
    };
    using U = session::User;
    copy(&U::isSelfMuted, &U::setIsSelfMuted, u, current);
    copy(&U::isQAMuted, &U::setIsQAMuted, u, current);
    copy(&U::isPresenterMuted, &U::setIsPresenterMuted, u, current);
    copy(&U::allowedFlashPermission, &U::setAllowedFlashPermission, u, current);
    copy(&U::hasMic, &U::setHasMic, u, current);
    copy(&U::hasSelectedPhone, &U::setHasSelectedPhone, u, current);
    copy(&U::freeSwitchMemberID, &U::setFreeSwitchMemberID, u, current);
    copy(&U::priority, &U::setPriority, u, current);
    copy(&U::status, &U::setStatus, u, current);
    setLocalIcon(current);
    return changed;
}

// Without force, only the own participant's changed flags lead to action. With force, nothing is
// compared or copied, and u is acted on as it stands.
void setCurrentUserMicOrPhoneState(session::User &u, bool force)
{
    MutingContext meeting = MutingContext::fromModel(model());
    // The isOwn test must come first, or another participant's flags would be copied into the
    // current user's record.
    if (!force && (!meeting.isOwn(u) || !hasMutedStatesChanged(u)))
        return;
    const bool presenterMuted = u.isPresenterMuted();
    const bool webcamOnAir = model().isBroadcastingVideo();
    if (meeting.localIsPresenter) {
        if (u.hasSelectedPhone()) {
            // For a presenter only the self and presenter flags count; the audio mode plays no
            // part.
            if (u.isSelfMuted() || presenterMuted)
                mutePhone(u);
            else
                unmutePhone(u);
        } else if (presenterMuted && webcamOnAir) {
            stopWebcam();
        }
    } else if (meeting.audioMode == 3) {
        // In mode 3 the leg is muted whatever the flags say, and a running webcam is stopped with
        // or without a phone.
        if (u.hasSelectedPhone()) {
            mutePhone(u);
            if (u.isBroadcastingWebcam())
                stopWebcam();
        } else if (webcamOnAir) {
            stopWebcam();
        }
    } else if (u.hasSelectedPhone()) {
        // A request goes out only where flags and bridge disagree. Muted flags with an open leg
        // ask for a mute; if both are muted, nothing is sent, so repeated calls do not use up the
        // delay.
        const bool muted = MutingRules::isMutedByFlags(u, meeting);
        const bool legMuted = bridgeMuted(u);
        if (muted && !legMuted)
            mutePhone(u);
        else if (!muted && legMuted)
            unmutePhone(u);
    } else if (presenterMuted && webcamOnAir) {
        stopWebcam();
    }
    setLocalIcon(u);
    // Sent even when no request went out, so listeners hear of every pass that got beyond the
    // first test.
    dispatch(session::MeetingEvent::SEND_BROADCAST_BUTTON_EVENT);
}

} // namespace MuteActions
} // namespace participants
