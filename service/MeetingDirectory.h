#pragma once

// The meetings this service knows, found by event key. Each has a title, an
// optional password and the id of its one running session.

#include <QList>
#include <QString>

#include <optional>

namespace service {

struct Meeting
{
    QString eventKey;
    QString title;
    QString password; // empty: none asked
    QString sessionId;
};

class MeetingDirectory
{
public:
    // Reads "KEY", "KEY:TITLE" or "KEY:TITLE:PASSWORD", as given on the command line;
    // std::nullopt for an empty key or one with a "/", which could not be part of an address.
    static std::optional<Meeting> parse(const QString &text);

    void add(Meeting meeting);
    const Meeting *find(const QString &eventKey) const;
    const QList<Meeting> &meetings() const { return m_meetings; }

private:
    QList<Meeting> m_meetings;
};

} // namespace service
