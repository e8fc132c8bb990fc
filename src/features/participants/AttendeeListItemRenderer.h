#pragma once

// What one attendee row shows of its record: the display name and its
// tooltip, the mood picture, the capture-test warning and the mute button.
// Pure functions of the record and the meeting; the row skin draws them and
// reports taps to the attendee list, which carries out the row's actions.

#include "MutingRules.h"

#include <QString>

namespace session {
class PL_ModelLocator;
class User;
} // namespace session

namespace participants {

struct RowContext
{
    MutingContext meeting;
    double uniqueUserId = 0; // the model's uniqueUserId
    bool isAccountFreeMeeting = false;

    static RowContext fromModel(const session::PL_ModelLocator &model);
};

namespace AttendeeListItemRenderer {

// Names beyond this many characters are cut (with an ellipsis) before they are shown.
constexpr int kMaxShownName = 100;
// A display name longer than this has itself as its tooltip.
constexpr int kNameToolTipLength = 22;

QString displayName(const session::User &user, const RowContext &context);
QString nameToolTip(const QString &displayName);
// The mood picture's name, or empty when no mood shows.
QString moodIcon(double status);
bool badJava(const session::User &user);
bool muteEnabled(const session::User &user, const RowContext &context);
// The embedded icon font's glyph that draws a muting or mood picture.
QString glyph(const QString &picture);

} // namespace AttendeeListItemRenderer
} // namespace participants
