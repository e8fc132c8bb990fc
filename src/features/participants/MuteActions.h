#pragma once

// The mute control's action and how a client applies the muting decision to
// its own participant: the telephone leg through the server and its own
// webcam. Requests for the telephone leg keep a minimum delay between them,
// shared by every record.

#include <QString>

namespace session {
class User;
}

namespace participants::MuteActions {

constexpr double kMinimumDelayMs = 2000;
inline constexpr QStringView MUTE_PHONE = u"PLPeopleList.peoplelist_mc.mutePhone";
inline constexpr QStringView UNMUTE_PHONE = u"PLPeopleList.peoplelist_mc.unmutePhone";

// A tap on a participant's mute control; false when nothing changed.
bool toggleMute(session::User &user);
// Applies the decision to the local participant. Unforced, only when the
// record is the own one and differs from the model's currentUser in a muting
// field, which it then copies.
void setCurrentUserMicOrPhoneState(session::User &user, bool force = false);
// The own-slot check: copies differing muting fields into currentUser.
bool hasMutedStatesChanged(const session::User &user);
void mutePhone(const session::User &user);
void unmutePhone(const session::User &user);
// The model's mutingIcon follows the own record.
void setLocalIcon(const session::User &user);

} // namespace participants::MuteActions
