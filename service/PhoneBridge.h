#pragma once

// The meeting's phone bridge: its dial-in number and access codes in the
// shared object "PL_ConferenceCall", telephones that dial in with a
// participant's PIN and are paired with that participant's record, and the
// mute and unmute of a telephone leg. A test or the demo dials in and hangs
// up through dialIn and hangUp, or calls in with no PIN through callIn (the
// web side's loopback-only control).

#include <QObject>
#include <QString>

#include <map>

namespace service {

class Attendees;
class ClientSession;
class MediaServer;
struct MeetingRoom;

class PhoneBridge : public QObject
{
    Q_OBJECT
public:
    static constexpr auto kSharedObject = "PL_ConferenceCall";

    struct Settings
    {
        QString tollFree = QStringLiteral("+1 555 0100");
        QString toll = QStringLiteral("+1 555 0199");
        QString presenterCode = QStringLiteral("246810");
        QString attendeeCode = QStringLiteral("135791");
        // A PIN is the prefix, the participant's id raised by the offset, then "#".
        QString pinPrefix = QStringLiteral("1");
        qint64 pinOffset = 0;
    };

    PhoneBridge(MediaServer &server, Attendees &attendees, Settings settings, QObject *parent = nullptr);

    // The participant id that a PIN names; NaN for a PIN of another form.
    double participantOf(const QString &pin) const;
    // A telephone dials in with a PIN: false when no participant of a room has that id.
    bool dialIn(const QString &pin);
    // A telephone dials in to a meeting with no PIN, as a caller of its own: false
    // when no room of that meeting is open.
    bool callIn(const QString &eventKey);
    // The telephone of that PIN hangs up: false when none is paired.
    bool hangUp(const QString &pin);

private:
    void opened(MeetingRoom *room);
    void registerCalls();
    MeetingRoom *roomOf(double id) const;
    void setMuted(ClientSession &session, double target, bool muted);

    MediaServer &m_server;
    Attendees &m_attendees;
    Settings m_settings;
    std::vector<MeetingRoom *> m_rooms;
    int m_nextMember = 0;
};

} // namespace service
