#pragma once

// The sign-ins the web service has granted, by attendee id. The media server
// asks it whether a participant was signed in as a presenter, so that the
// role comes from the sign-in and not from what the client says of itself.

#include <QHash>
#include <QString>

#include <deque>

namespace service {

struct SignIn
{
    QString eventKey;
    QString screenName;
    QString email;
    bool presenter = false;
};

class Attendance
{
public:
    static constexpr int kMaxSignIns = 4096;

    // Records a sign-in and returns its attendee id: a fresh random number, so
    // that nobody can take another's role by guessing the next one.
    qint64 add(SignIn signIn);
    // The sign-in of that id, when it is of that meeting and that address.
    const SignIn *find(qint64 attendeeId, const QString &eventKey, const QString &email) const;

private:
    QHash<qint64, SignIn> m_signIns;
    std::deque<qint64> m_order; // oldest first, forgotten beyond the cap
};

} // namespace service
