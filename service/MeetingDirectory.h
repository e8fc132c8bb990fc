#pragma once

// The meetings this service knows, found by event key. Each has a title, an
// optional password, the id of its one running session, a state that says
// whether people may join it, and the e-mail addresses that sign in as its
// presenters.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace service {

struct Meeting
{
    enum class State {
        Open,     // anybody with the key (and the password, if any) joins
        Inactive, // not running: found, but nobody signs in
        Locked,   // signing in works, the media server turns everybody away
        Ended,    // a presenter or the operator ended it
    };

    QString eventKey;
    QString title;
    QString password; // empty: none asked
    QString sessionId;
    State state = State::Open;
    QStringList presenterEmails{}; // compared without regard to case

    bool isPresenterEmail(const QString &email) const;
};

class MeetingDirectory
{
public:
    // Reads "KEY", "KEY:TITLE" or "KEY:TITLE:PASSWORD", as given on the command line;
    // std::nullopt for an empty key or one with a "/", which could not be part of an address.
    static std::optional<Meeting> parse(const QString &text);
    // "open", "inactive" or "locked".
    static std::optional<Meeting::State> parseState(const QString &text);

    void add(Meeting meeting);
    const Meeting *find(const QString &eventKey) const;
    Meeting *find(const QString &eventKey);
    const QList<Meeting> &meetings() const { return m_meetings; }

private:
    QList<Meeting> m_meetings;
};

} // namespace service
