#pragma once

// The attendee list of each meeting: one slot a participant in the shared
// object "PLPeopleList.peoplelist_mc.users", made when the participant is
// admitted and removed when it leaves; the list's calls (presenter-only ones
// refused for others); the meeting's audio modes; and the guard that lets a
// client write only its own slot, and a presenter others' muting flags,
// while the server keeps its own fields.

#include "platform/amf/Value.h"

#include <QObject>
#include <QPointer>

#include <map>
#include <optional>

namespace device {
class Scheduler;
}

namespace service {

class ClientSession;
class MediaServer;
struct IncomingCall;
struct MeetingRoom;

class Attendees : public QObject
{
    Q_OBJECT
public:
    static constexpr auto kSharedObject = "PLPeopleList.peoplelist_mc.users";
    static constexpr auto kCallPrefix = "PLPeopleList.peoplelist_mc.";
    static constexpr int kMaxUnmutedCallers = 25;

    Attendees(MediaServer &server, device::Scheduler &scheduler, QObject *parent = nullptr);
    ~Attendees() override;

    static QString slotName(double id);
    // The participant's record in its room; undefined when there is none.
    amf::Value record(MeetingRoom &room, double id) const;
    // Changes the server's fields of a participant's record and sends them.
    void update(MeetingRoom &room, double id, const std::function<void(amf::Value &record)> &change);
    // Each participant's id in the room.
    std::vector<double> ids(const MeetingRoom &room) const;
    // The id of a client in its room; NaN when it has none.
    double idOf(const ClientSession &session) const;
    bool isPresenter(MeetingRoom &room, double id) const;
    // Counts the paired, unmuted telephones into the main object's "unmutedCallerCount".
    void countCallers(MeetingRoom &room);
    unsigned audioMode(MeetingRoom &room) const;
    // A telephone that dialled in without a participant's PIN: a caller of its
    // own, with a record but no client, so the bridge applies its muting itself.
    double addCaller(MeetingRoom &room, const QString &member);

private:
    void joined(ClientSession *session, MeetingRoom *room);
    void left(ClientSession *session, MeetingRoom *room);
    void opened(MeetingRoom *room);
    void registerCalls();
    std::optional<amf::Value> guardList(ClientSession &from, const QString &key, const amf::Value &value);
    std::optional<amf::Value> guardMain(ClientSession &from, const QString &key, const amf::Value &value);
    // Runs a call of a presenter on another participant, named by its first argument.
    void onTarget(const QString &method, bool presenterOnly,
                  const std::function<void(MeetingRoom &room, double caller, double target)> &action);
    ClientSession *sessionOf(MeetingRoom &room, double id) const;
    bool isCaller(const MeetingRoom &room, double id) const;
    // Whether the bridge holds a caller's telephone muted, by its flags and the audio mode.
    bool callerMuted(MeetingRoom &room, const amf::Value &record) const;

    MediaServer &m_server;
    device::Scheduler &m_scheduler;
    std::map<const ClientSession *, double> m_ids;
    std::map<const MeetingRoom *, std::vector<double>> m_callers;
    double m_nextId = 100;
};

} // namespace service
