#include "MeetingDirectory.h"

using namespace Qt::StringLiterals;

namespace service {

std::optional<Meeting> MeetingDirectory::parse(const QString &text)
{
    const QStringList parts = text.split(u':');
    if (parts.size() > 3 || parts.front().isEmpty() || parts.front().contains(u'/'))
        return std::nullopt;
    Meeting meeting;
    meeting.eventKey = parts.value(0);
    meeting.title = parts.size() > 1 ? parts.at(1) : meeting.eventKey;
    meeting.password = parts.value(2);
    return meeting;
}

void MeetingDirectory::add(Meeting meeting)
{
    if (meeting.sessionId.isEmpty())
        meeting.sessionId = QString::number(m_meetings.size() + 1);
    for (Meeting &existing : m_meetings) {
        if (existing.eventKey == meeting.eventKey) {
            existing = std::move(meeting);
            return;
        }
    }
    m_meetings.append(std::move(meeting));
}

const Meeting *MeetingDirectory::find(const QString &eventKey) const
{
    for (const Meeting &meeting : m_meetings) {
        if (meeting.eventKey == eventKey)
            return &meeting;
    }
    return nullptr;
}

} // namespace service
