/*
 * Decides from a participant's flags and a snapshot of the meeting whether the participant is
 * muted, and words the state and the possible action for the own record or for someone else's.
 * isMuted picks a helper by audio mode; the helpers test the causes in a fixed order, and the
 * first match supplies the texts. getMutingIcon rules out the causes with an icon of their own
 * before it asks isMuted. mute and unmute alter the record and report through isMutedByFlags,
 * which looks at flags alone, so their result can differ from isMuted. Nothing here sends the
 * record to the server.
 */
#include "MutingRules.h"

#include "session/PL_ModelLocator.h"
#include "session/User.h"

using namespace Qt::StringLiterals;

namespace participants {

// Both texts go in as markup without escaping, and some actions carry their own line breaks. For
// the own unpaired phone the state is empty and the result is just "Show dial-in information."
QString UserMutingState::attendeeListToolTip() const
{
    if (m_state.isEmpty())
        return m_action;
    return u"<span fontWeight=\"bold\">"_s + m_state + u"</span><br/>"_s + m_action;
}

// The values are copied once, so a context does not follow later model changes and a fresh one is
// needed after them. The model must already have a currentUser.
MutingContext MutingContext::fromModel(const session::PL_ModelLocator &model)
{
    MutingContext c;
    c.audioMode = model.meetingAudioMutingState();
    c.localIsPresenter = model.isPresenter();
    c.localUniqueID = model.currentUser()->uniqueID();
    c.unmutedCallerCount = model.unmutedCallerCount();
    c.isYouTubeVideoPlaying = model.isYouTubeVideoPlaying();
    return c;
}

// Compares doubles: a record whose uniqueID is NaN, as after reading a slot without one, equals
// nothing and is never the own one.
bool MutingContext::isOwn(const session::User &user) const { return user.uniqueID() == localUniqueID; }

namespace MutingRules {

namespace {

// Texts about the camera and microphone permission.
const QString kAllowPermission = u"Please allow access to your camera and microphone."_s;
const QString kOwnNoPermissionState = u"Muted because you did not allow camera and microphone access"_s;
const QString kOtherNoPermissionState = u"Muted because the attendee did not allow camera and microphone access"_s;

// A selected phone stands in for the computer's microphone, so permission and mic count only
// without one.
bool noPermission(const session::User &u) { return !u.allowedFlashPermission() && !u.hasSelectedPhone(); }
bool noMic(const session::User &u) { return !u.hasMic() && !u.hasSelectedPhone(); }

// Reached only in mode 2, with the question-and-answer flag set and no self or presenter mute.
// Every branch says muted; permission and mic change only the wording, permission first.
UserMutingState questionsAndAnswers(const session::User &u, bool own)
{
    if (noPermission(u))
        return {true,
                own ? u"Meeting is in Q&A mode. Click to unmute yourself."_s : u"Click to unmute."_s,
                kOtherNoPermissionState};
    if (noMic(u))
        return {true,
                own ? u"Please call in using a phone."_s : u"Attendee has no mic and must call in using a phone."_s,
                u"Muted because no mic is available"_s};
    return {true, own ? u"Meeting is in Q&A mode. Click to unmute yourself."_s : u"Click to unmute."_s, u"Muted"_s};
}

UserMutingState handlePresenterMuted(const session::User &u, bool own)
{
    const bool presenter = u.isUserAPresenter();
    if (presenter)
        return {true,
                (u.isSelfMuted() && !own)
                    ? u"This presenter has muted themselves, and only they can unmute themselves."_s
                    : u"Click to unmute."_s,
                u"Muted by another presenter"_s};
    // With both mutes set, two people have to act: unmute lets an attendee lift only the self-mute
    // and a presenter only the presenter mute.
    if (u.isSelfMuted())
        return own ? UserMutingState{true,
                                     u"A presenter must unmute you before you can unmute yourself."_s,
                                     u"Muted by presenter and yourself"_s}
                   : UserMutingState{true,
                                     u"This attendee has muted themselves, and only they can unmute themselves."_s,
                                     u"Muted by presenter and attendee"_s};
    return {true, own ? u"A presenter must unmute you."_s : u"Click to unmute."_s, u"Muted by presenter"_s};
}

// Also serves records that nobody has muted. The order decides which cause is named: self-mute,
// permission, mic, unpaired phone. A participant with a self-mute and no mic reads "Muted", and
// the mic text appears only once the self-mute is lifted. Whoever passes all four has a paired
// phone, or permission and a mic, and counts as unmuted.
UserMutingState handleSelfMuted(const session::User &u, bool own)
{
    if (u.isSelfMuted())
        return {true,
                own ? u"Click to unmute yourself."_s
                    : u"Attendee has muted themselves. Click to stop their webcam and<br/>disable their ability to "
                      "unmute themselves."_s,
                u"Muted"_s};
    if (noPermission(u))
        return {true,
                own ? kAllowPermission : u"Click to disable their ability to unmute their mic or start their webcam."_s,
                own ? kOwnNoPermissionState : kOtherNoPermissionState};
    if (noMic(u))
        return {true, u"Please call in using phone."_s, u"Muted because no mic is available"_s};
    if (u.hasSelectedPhone() && !u.isPaired())
        return {true, own ? u"Show dial-in information."_s : QString(u""_s), own ? QString(u""_s) : u"Unpaired"_s};
    if (own)
        return {false, u"Click to mute yourself."_s, u"Unmuted"_s};
    return {false,
            u.isUserAPresenter() ? u"You cannot mute a presenter."_s
                                 : u"Click to mute this attendee's mic, stop their webcam and<br/>disable their "
                                   "ability to unmute themselves."_s,
            u"Unmuted"_s};
}

} // namespace

// Leaves out listen-only mode, permission, mic and pairing: an attendee in mode 3 with no flag set
// gives false here but is muted in isMuted.
bool isMutedByFlags(const session::User &u, const MutingContext &meeting)
{
    return u.isSelfMuted() || u.isPresenterMuted() || (u.isQAMuted() && meeting.audioMode == 2);
}

UserMutingState isMuted(const session::User &u, const MutingContext &meeting)
{
    const bool own = meeting.isOwn(u);
    switch (meeting.audioMode) {
    case 3:
        // In listen-only mode an attendee is muted whatever the flags say, while for a presenter
        // the presenter-mute flag is not consulted.
        if (u.isUserAPresenter())
            return handleSelfMuted(u, own);
        return {true,
                u"Meeting is in Listen-Only mode, so all Attendees are muted.<br/>To unmute a single Attendee, "
                "promote them to Presenter."_s,
                u"Muted"_s};
    case 2:
        if (u.isPresenterMuted())
            return handlePresenterMuted(u, own);
        // When the participant is also self-muted, the self-mute texts win over the
        // question-and-answer ones.
        if (u.isQAMuted() && !u.isSelfMuted())
            return questionsAndAnswers(u, own);
        return handleSelfMuted(u, own);
    default:
        if (u.isPresenterMuted())
            return handlePresenterMuted(u, own);
        return handleSelfMuted(u, own);
    }
}

bool getCanUnmuteSelf(const session::User &u, const MutingContext &meeting)
{
    if (meeting.audioMode == 3 && !meeting.localIsPresenter)
        return false;
    // The limit is inclusive: at 24 unmuted callers an attendee goes on to the next checks, at 25
    // the answer is no. A local presenter is exempt.
    if (meeting.unmutedCallerCount >= kMaxUnmutedCallers && !meeting.localIsPresenter)
        return false;
    if (!u.hasSelectedPhone()) {
        if (!u.allowedFlashPermission())
            return true;
        if (!u.hasMic())
            return false;
    }
    if (meeting.localIsPresenter)
        return true;
    return !u.isPresenterMuted();
}

QString getMutingIcon(const session::User &u, const MutingContext &meeting)
{
    const QString device = u.deviceType();
    // A known device other than the desktop gets the speaker icon even with a phone selected. A
    // null type passes on, so that a selected phone can still decide the icon.
    if (!device.isNull() && device != u"desktop")
        return Icon::SpeakersOnly.toString();
    const bool talking = u.isTalking() && !meeting.isYouTubeVideoPlaying;
    if (u.hasSelectedPhone()) {
        if (!u.isPaired())
            return Icon::PhoneNotPaired.toString();
        if (isMuted(u, meeting).isMuted())
            return Icon::PhoneMuted.toString();
        return (talking ? Icon::PhoneTalking : Icon::PhoneUnmuted).toString();
    }
    if (device.isNull())
        return Icon::MicMutedBySelf.toString();
    if (meeting.audioMode == 3 && !u.isUserAPresenter())
        return Icon::MicMutedByMeeting.toString();
    if (!u.allowedFlashPermission())
        return Icon::MicDisabledByFlashPermission.toString();
    if (!u.hasMic())
        return Icon::MicDisabledByNoMic.toString();
    // Permission, mic and an attendee's listen-only mode are settled above, so what mutes here is
    // a self, presenter or question-and-answer mute; all three share one icon.
    if (isMuted(u, meeting).isMuted())
        return Icon::MicMutedBySelf.toString();
    return (talking ? Icon::MicTalking : Icon::MicUnmuted).toString();
}

bool mute(session::User &u, const MutingContext &meeting)
{
    if (u.isSelfMuted() && u.isPresenterMuted())
        return true;
    // On the own record the self-mute takes the place of the question-and-answer flag. On
    // another's record only a presenter changes anything; for others the result just reports the
    // flags as they are.
    if (meeting.isOwn(u)) {
        u.setIsSelfMuted(true);
        u.setIsQAMuted(false);
    } else if (meeting.localIsPresenter) {
        u.setIsPresenterMuted(true);
    }
    return isMutedByFlags(u, meeting);
}

// Each side lifts its own mute. An attendee who carries both and unmutes the own record loses the
// self-mute, but the presenter flag stays and the result is still true.
bool unmute(session::User &u, const MutingContext &meeting)
{
    if (meeting.isOwn(u)) {
        u.setIsSelfMuted(false);
        u.setIsQAMuted(false);
        if (meeting.localIsPresenter)
            u.setIsPresenterMuted(false);
    } else if (meeting.localIsPresenter) {
        u.setIsPresenterMuted(false);
    }
    return isMutedByFlags(u, meeting);
}

} // namespace MutingRules
} // namespace participants
