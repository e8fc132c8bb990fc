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

// Names beyond this many characters are cut (with an ellipsis) before they are shown in the row.
constexpr int kMaxShownName = 100;
// The name tooltip shows a cut name in full, up to this many characters.
constexpr int kMaxToolTipName = 1000;
// A display name longer than this has itself as its tooltip.
constexpr int kNameToolTipLength = 22;

// A name as one line of at most `max` characters: runs of white space (line
// breaks among them) become one space, and a longer name ends with an
// ellipsis after its last whole word, or at least after a whole character.
QString cutName(const QString &name, int max);
QString displayName(const session::User &user, const RowContext &context, int maxName = kMaxShownName);
// The display name with the name in full, as plain text; empty when it is short.
QString nameToolTip(const session::User &user, const RowContext &context);
// The mood picture's name, or empty when no mood shows.
QString moodIcon(double status);
bool badJava(const session::User &user);
bool muteEnabled(const session::User &user, const RowContext &context);
// The embedded icon font's glyph that draws a muting or mood picture.
QString glyph(const QString &picture);

} // namespace AttendeeListItemRenderer
} // namespace participants
