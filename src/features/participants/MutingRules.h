#pragma once

// Whether a participant may be heard: the decision for one record under the
// meeting's audio mode, whether the local participant may unmute it, the
// icon of its state, and the flag changes of muting and unmuting. Pure
// functions of the record and a snapshot of the meeting.

#include "UserMutingState.h"

#include <QString>

namespace session {
class PL_ModelLocator;
class User;
} // namespace session

namespace participants {

// What the rules read of the meeting, taken from the model or made by a test.
struct MutingContext
{
    unsigned audioMode = 1;        // 1 unmuted, 2 questions and answers, 3 listen-only
    bool localIsPresenter = false; // the local participant's role
    double localUniqueID = 0;      // the uniqueID of the model's currentUser
    double unmutedCallerCount = 0;
    bool isYouTubeVideoPlaying = false;

    static MutingContext fromModel(const session::PL_ModelLocator &model);
    bool isOwn(const session::User &user) const;
};

namespace MutingRules {

// At this many unmuted callers nobody can be unmuted.
constexpr double kMaxUnmutedCallers = 25;

// Icon names of the muting states.
namespace Icon {
inline constexpr QStringView MicUnmuted = u"iconMicUnmuted";
inline constexpr QStringView MicMutedBySelf = u"iconMicMutedBySelf";
inline constexpr QStringView MicMutedByMeeting = u"iconMicMutedByMeeting";
inline constexpr QStringView MicDisabledByFlashPermission = u"iconMicDisabledByFlashPermission";
inline constexpr QStringView MicDisabledByNoMic = u"iconMicDisabledByNoMic";
inline constexpr QStringView MicTalking = u"iconMicTalking";
inline constexpr QStringView PhoneUnmuted = u"iconPhoneUnmuted";
inline constexpr QStringView PhoneMuted = u"iconPhoneMuted";
inline constexpr QStringView PhoneNotPaired = u"iconPhoneNotPaired";
inline constexpr QStringView PhoneTalking = u"iconPhoneTalking";
inline constexpr QStringView SpeakersOnly = u"iconSpeakersOnly";
} // namespace Icon

UserMutingState isMuted(const session::User &user, const MutingContext &meeting);
bool getCanUnmuteSelf(const session::User &user, const MutingContext &meeting);
QString getMutingIcon(const session::User &user, const MutingContext &meeting);
// Self, presenter, or question-and-answer muted (the last only in mode 2).
bool isMutedByFlags(const session::User &user, const MutingContext &meeting);
// Change the record's flags; the result is whether its flags mute it afterwards.
bool mute(session::User &user, const MutingContext &meeting);
bool unmute(session::User &user, const MutingContext &meeting);

} // namespace MutingRules
} // namespace participants
