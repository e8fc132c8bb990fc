/*
 * Turns one session::User record and a RowContext snapshot of the meeting into what a row shows:
 * name, tooltip, mood picture, Java warning and mute button. The functions keep no state between
 * calls, and the context is read from the model once and then passed in. displayName builds on
 * cutName, and nameToolTip calls displayName again with a larger limit. Pictures are chosen by
 * name first, and glyph then maps that name to the icon font.
 */
#include "AttendeeListItemRenderer.h"

#include "session/PL_ModelLocator.h"
#include "session/User.h"

#include <QHash>
#include <QTextBoundaryFinder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace participants {

RowContext RowContext::fromModel(const session::PL_ModelLocator &model)
{
    RowContext c;
    c.meeting = MutingContext::fromModel(model);
    c.uniqueUserId = model.uniqueUserId();
    // Either source is enough to mark the meeting as account free, so a flag set on only one of
    // them still counts.
    c.isAccountFreeMeeting = model.isAccountFreeMeeting() || model.rootVariableVO()->isAccountFreeMeeting();
    return c;
}

namespace AttendeeListItemRenderer {

namespace {
// How much of a long last word a cut may drop to end on a whole word.
constexpr qsizetype kMaxWordCut = 20;
} // namespace

// Takes the cut in two steps, first to a character boundary, then back to a space if one is near.
// With max 12, "Anna Maria Lopez" gives cut 11; the space at 10 is one back, so the result is
// "Anna Maria…", 11 characters long.
QString cutName(const QString &name, int max)
{
    QString line = name.simplified();
    if (line.size() <= max)
        return line;
    // The last place within the limit between two characters as a reader sees
    // them, so that no letter loses its accent and no emoji is split.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, line);
    graphemes.setPosition(max - 1); // room for the ellipsis
    if (!graphemes.isAtBoundary())
        graphemes.toPreviousBoundary();
    // The finder reports -1 when it has no boundary to step back to, and zero keeps the later
    // left() in range.
    qsizetype cut = std::max<qsizetype>(graphemes.position(), 0);
    // A word boundary not far before that reads better than half a word.
    const qsizetype space = line.lastIndexOf(u' ', cut);
    // A space 20 or more characters back is ignored, so one very long word is cut inside rather
    // than dropped whole. The test for space > 0 also covers -1, when there is no space.
    if (space > 0 && cut - space < kMaxWordCut)
        cut = space;
    return QStringView(line).left(cut).trimmed().toString() + u"…"_s;
}

// The order of the tests decides which label wins: a phone hides the name from everyone but a
// presenter, and "(Mobile)" comes before "(You)". The suffix is added after the cut, so the result
// can be longer than maxName.
QString displayName(const session::User &u, const RowContext &c, int maxName)
{
    const QString device = u.deviceType();
    if (device == u"phone" && !c.meeting.localIsPresenter)
        return u"Phone Caller"_s;
    const QString name = cutName(u.name(), maxName);
    if (!device.isNull() && device != u"desktop" && device != u"phone")
        return name + u" (Mobile)"_s;
    // RowContext starts with id 0, so without the zero test a record lacking an id would be
    // labelled as the local participant.
    if (u.uniqueID() != 0 && u.uniqueID() == c.uniqueUserId && c.isAccountFreeMeeting)
        return name + u" (You)"_s;
    return name;
}

QString nameToolTip(const session::User &u, const RowContext &c)
{
    const QString full = displayName(u, c, kMaxToolTipName);
    // The length includes the suffix: a 15-character name with " (Mobile)" makes 24, which is over
    // 22 and gets a tooltip.
    return full.size() > kNameToolTipLength ? full : QString();
}

QString moodIcon(double status)
{
    if (status == 1)
        return u"moodQuestion"_s;
    if (status == 2)
        return u"moodSlowDown"_s;
    if (status == 3)
        return u"moodSpeedUp"_s;
    if (status == 4)
        return u"moodYes"_s;
    if (status == 5)
        return u"moodNo"_s;
    return {};
}

bool badJava(const session::User &u)
{
    const QString s = u.javaStatus();
    return s == u"notfound" || s == u"outofdate" || s == u"notallowed";
}

bool muteEnabled(const session::User &u, const RowContext &c)
{
    if (c.meeting.isYouTubeVideoPlaying)
        return false;
    if (c.meeting.localIsPresenter)
        return true;
    // Attendees can use only their own button, and only while the unmuted count is below the
    // limit; the presenter has already returned above.
    return c.meeting.isOwn(u) && c.meeting.unmutedCallerCount < MutingRules::kMaxUnmutedCallers;
}

QString glyph(const QString &picture)
{
    static const QHash<QString, QString> glyphs = {
        {u"iconMicUnmuted"_s, u"mic"_s},
        {u"iconMicMutedBySelf"_s, u"mic_off"_s},
        {u"iconMicMutedByMeeting"_s, u"mic_off"_s},
        {u"iconMicDisabledByFlashPermission"_s, u"mic_none"_s},
        {u"iconMicDisabledByNoMic"_s, u"mic_none"_s},
        {u"iconMicTalking"_s, u"record_voice_over"_s},
        {u"iconPhoneUnmuted"_s, u"phone_in_talk"_s},
        {u"iconPhoneMuted"_s, u"phone_locked"_s},
        {u"iconPhoneNotPaired"_s, u"phone_missed"_s},
        {u"iconPhoneTalking"_s, u"ring_volume"_s},
        {u"iconSpeakersOnly"_s, u"volume_up"_s},
        {u"moodQuestion"_s, u"pan_tool"_s},
        {u"moodSlowDown"_s, u"slow_motion_video"_s},
        {u"moodSpeedUp"_s, u"fast_forward"_s},
        {u"moodYes"_s, u"thumb_up"_s},
        {u"moodNo"_s, u"thumb_down"_s},
        {u"iconFine"_s, u"sentiment_satisfied"_s},
        {u"iconQuestion"_s, u"pan_tool"_s},
        {u"iconYes"_s, u"thumb_up"_s},
        {u"iconNo"_s, u"thumb_down"_s},
    };
    // A name that is not in the table, the empty one from moodIcon included, gives an empty
    // string, so the caller needs no test of its own.
    return glyphs.value(picture);
}

} // namespace AttendeeListItemRenderer
} // namespace participants
