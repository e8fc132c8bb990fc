#include "meeting/MeetingInfo.h"

#include "meeting/MainSlots.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"

#include <QStringList>

using session::MeetingEvent;

namespace meeting {

MeetingInfo::MeetingInfo(bool withWelcome, QObject *parent) : QObject(parent), m_withWelcome(withWelcome)
{
    auto *bus = session::PL_ModelLocator::getInstance()->messageTarget();
    const auto follow = [this](const session::BusEvent &) { update(); };
    for (QStringView slot : {MeetingEvent::MEETING_TITLE,
                             MeetingEvent::MEETING_HOST,
                             MeetingEvent::MEETING_DATE,
                             MeetingEvent::MEETING_TIME})
        bus->listen(slot, this, follow);
    if (m_withWelcome)
        bus->listen(MeetingEvent::MEETING_WELCOME_MESSAGE, this, follow);
}

QString MeetingInfo::meetingWhen() const
{
    QStringList parts;
    for (const QString &part : {m_date, m_time}) {
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(u"  \u00b7  ");
}

void MeetingInfo::update()
{
    m_title = mainSlotText(MeetingEvent::MEETING_TITLE);
    m_presenter = mainSlotText(MeetingEvent::MEETING_HOST);
    m_date = mainSlotText(MeetingEvent::MEETING_DATE);
    m_time = mainSlotText(MeetingEvent::MEETING_TIME);
    if (m_withWelcome)
        m_welcome = mainSlotText(MeetingEvent::MEETING_WELCOME_MESSAGE);
    Q_EMIT changed();
    if (!m_title.isEmpty())
        Q_EMIT titleArrived();
}

} // namespace meeting
