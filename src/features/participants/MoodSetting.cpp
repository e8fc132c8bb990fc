/*
 * Reads the current user's status at creation and on each attendance update, and keeps the
 * matching picture name, from which the glyph is looked up on request.
 */
#include "MoodSetting.h"

#include "AttendeeListItemRenderer.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"

using namespace Qt::StringLiterals;

namespace participants {

MoodSetting::MoodSetting(QObject *parent) : QObject(parent)
{
    session::PL_ModelLocator::getInstance()->messageTarget()->listen(
        session::MeetingEvent::ATTENDANCE_UPDATE, this, [this](const auto &) { refresh(); });
    refresh();
}

QString MoodSetting::glyph() const { return AttendeeListItemRenderer::glyph(m_icon); }

void MoodSetting::refresh()
{
    const double status = session::PL_ModelLocator::getInstance()->currentUser()->status();
    QString icon;
    if (status == 0)
        icon = u"iconFine"_s;
    else if (status == 1)
        icon = u"iconQuestion"_s;
    else if (status == 4)
        icon = u"iconYes"_s;
    else if (status == 5)
        icon = u"iconNo"_s;
    // Status 2 or 3 leaves the name empty, so after a 4 the bar goes on showing iconYes. An
    // unchanged picture emits no signal.
    if (icon.isEmpty() || icon == m_icon)
        return;
    m_icon = icon;
    Q_EMIT iconChanged();
}

} // namespace participants
