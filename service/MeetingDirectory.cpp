/*
 * Keeps the meetings in one list, where add() holds one entry per event key, and reads meetings
 * and their states from text. A parsed meeting can be found once it has been given to add().
 * Lookups compare the key exactly, case included, and return pointers into the list, so a change
 * made through one shows in the next lookup.
 */
#include "MeetingDirectory.h"

using namespace Qt::StringLiterals;

namespace service {

std::optional<Meeting> MeetingDirectory::parse(const QString &text)
{
    // The password is the rest, so that it may hold colons itself.
    const qsizetype first = text.indexOf(u':');
    // For "K1:Standup:a:b" first is 2 and second is 10, giving the title "Standup" and the
    // password "a:b"; without a colon the whole text is both key and title.
    const qsizetype second = first < 0 ? -1 : text.indexOf(u':', first + 1);
    Meeting meeting;
    meeting.eventKey = text.left(first);
    meeting.title = first < 0 ? meeting.eventKey : text.mid(first + 1, second < 0 ? -1 : second - first - 1);
    meeting.password = second < 0 ? QString() : text.mid(second + 1);
    if (meeting.eventKey.isEmpty() || meeting.eventKey.contains(u'/'))
        return std::nullopt;
    return meeting;
}

std::optional<Meeting::State> MeetingDirectory::parseState(const QString &text)
{
    if (text == u"open")
        return Meeting::State::Open;
    if (text == u"inactive")
        return Meeting::State::Inactive;
    if (text == u"locked")
        return Meeting::State::Locked;
    return std::nullopt;
}

bool Meeting::isPresenterEmail(const QString &email) const
{
    const QString wanted = email.trimmed();
    return !wanted.isEmpty() && presenterEmails.contains(wanted, Qt::CaseInsensitive);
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

// An add() that appends may move the list's storage, so a pointer from here must not be kept
// across one.
const Meeting *MeetingDirectory::find(const QString &eventKey) const
{
    for (const Meeting &meeting : m_meetings) {
        if (meeting.eventKey == eventKey)
            return &meeting;
    }
    return nullptr;
}

Meeting *MeetingDirectory::find(const QString &eventKey)
{
    return const_cast<Meeting *>(std::as_const(*this).find(eventKey));
}

} // namespace service
