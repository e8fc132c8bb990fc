#pragma once

// The media-server application: it listens for RTMP on loopback (and takes
// tunnelled sessions from the web side), admits clients to their meeting's
// room by the connect address, and runs the stream commands. Each room keeps
// its meeting's shared objects and live streams.

#include "CallRegistry.h"
#include "ClientSession.h"
#include "MeetingRoom.h"
#include "RecordedStreams.h"

#include <QObject>
#include <QTcpServer>

#include <map>
#include <memory>

namespace service {

class Attendance;
class ByteChannel;
class MeetingDirectory;
class Misbehaviour;
struct Meeting;

class MediaServer : public QObject, private SessionHost
{
    Q_OBJECT
public:
    static constexpr auto kApplicationName = "VelmoraV";
    // The application that plays recorded streams: "<this>/<event key>".
    static constexpr auto kRecordingsApplication = "pelorinRecorderFlex";

    struct Settings
    {
        QString appVersion = QStringLiteral("1");
        int pingIntervalMs = 10'000;
        int callTimeoutMs = 30'000; // how long a call to a client waits for its answer
        int endGraceMs = 1'000;     // between the call that ends a client's meeting and the hang-up
    };

    // How a participant is sent away: by a host, or for sitting alone and idle.
    enum class Removal { Kicked, Idle };

    MediaServer(MeetingDirectory &meetings, const Attendance &attendance, device::Scheduler &scheduler,
                Misbehaviour &misbehaviour, Settings settings, QObject *parent = nullptr);
    ~MediaServer() override;

    // The port, or 0 when it cannot be bound.
    quint16 listen(quint16 port);
    // Serves a client on a channel, direct or tunnelled.
    void accept(service::ByteChannel *channel);

    // Features add their server methods here.
    CallRegistry &registry() { return m_calls; }
    MeetingRoom *room(const ClientSession &session);
    // The room of a meeting application, while it is open.
    MeetingRoom *room(const QString &app);
    int sessionCount() const { return int(m_sessions.size()); }
    // Plays the recorded streams to clients of the recordings application.
    RecordedStreams &recordedStreams() { return m_recorded; }

    // Ends the meeting: its status becomes completed, every participant hears
    // ncEndPresentation and is hung up, and nobody joins it again. False for an unknown meeting.
    bool endMeeting(const QString &eventKey);
    // Sends away the participants of a meeting whose screen name or unique id is `who`;
    // returns how many.
    int removeParticipants(const QString &eventKey, const QString &who, Removal how);
    // Raises the bus event `type` on the clients of those participants through the
    // client's generic dispatcher, as the meeting's staff can; returns how many.
    int raiseEvent(const QString &eventKey, const QString &who, const QString &type);

    // For tests of a client's defences, the server says what a test chooses.
    // Each call is a method and its arguments, made without waiting for an
    // answer on the participants named as above; returns how many were called.
    struct Call
    {
        QString method;
        std::vector<amf::Value> arguments;
    };
    int callParticipants(const QString &eventKey, const QString &who, const std::vector<Call> &calls);
    // Writes slots of a shared object of the meeting's rooms as the server
    // does, undefined removing one; false for a meeting without a room.
    bool writeSlots(const QString &eventKey, const QString &object, const std::vector<SharedObjectHost::Slot> &slots);

Q_SIGNALS:
    // For the features' server sides: a room was opened, a client was admitted
    // to its room (its connect is answered right after), a client left (its
    // room is still known).
    void roomOpened(service::MeetingRoom *room);
    void sessionJoined(service::ClientSession *session, service::MeetingRoom *room);
    void sessionLeft(service::ClientSession *session, service::MeetingRoom *room);

private:
    Admission admit(ClientSession &session, const QString &app) override;
    bool admitsWithoutIdentity(const QString &app) const override;
    // The event key of a recordings application, or empty.
    static QString recordingsEventKey(const QString &app);
    const CallRegistry &calls() const override { return m_calls; }
    void sharedObjectMessage(ClientSession &session, const rtmp::Message &message) override;
    void mediaMessage(ClientSession &session, const rtmp::Message &message) override;

    void registerStreamCommands();
    void registerMeetingCalls();
    MeetingRoom &openRoom(const QString &app, const Meeting &meeting);
    void closeDuplicates(MeetingRoom &room, const ClientSession &newcomer);
    void onConnected(ClientSession *session);
    void onClosed(ClientSession *session);
    void applyMode();
    // The connected participants of a meeting whose screen name or unique id is `who`.
    std::vector<ClientSession *> participants(const QString &eventKey, const QString &who) const;

    MeetingDirectory &m_meetings;
    const Attendance &m_attendance;
    device::Scheduler &m_scheduler;
    Misbehaviour &m_misbehaviour;
    Settings m_settings;
    QTcpServer m_server;
    CallRegistry m_calls;
    std::vector<QPointer<ClientSession>> m_sessions;
    std::map<QString, std::unique_ptr<MeetingRoom>> m_rooms;
    std::map<const ClientSession *, MeetingRoom *> m_roomOf;
    RecordedStreams m_recorded;
    std::map<const ClientSession *, QString> m_playbackOf; // recordings clients, by event key
};

} // namespace service
