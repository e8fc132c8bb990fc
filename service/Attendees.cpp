/*
 * Keeps one record for each participant in a shared object of its meeting room and decides who may
 * change what in it. The media server's signals drive it: an opened room gets its starting values
 * and a write guard, a joining session gets an id and a record, a leaving one loses both. Clients
 * change records by writing slots, which the guards filter, or by the registered calls, which go
 * through update(). Rights are read from the stored record's priority, so that field has to stay
 * out of clients' reach. Telephones without a client have an id and a record but no session.
 * Changes that affect telephones end in a fresh count in the main object.
 */
#include "Attendees.h"

#include "ClientSession.h"
#include "MediaServer.h"
#include "ServiceLog.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace service {

namespace {

const QString kList = QString::fromLatin1(Attendees::kSharedObject);
const QString kMain = QString::fromLatin1(MeetingRoom::kMainSharedObject);

// The full method name of a list call: "makeViewer" becomes
// "PLPeopleList.peoplelist_mc.makeViewer".
QString call(const char *name) { return QString::fromLatin1(Attendees::kCallPrefix) + QString::fromLatin1(name); }

// A call with too few arguments yields a default value here instead of a read past the end, so
// handlers check the type or range of what they get.
amf::Value argument(const IncomingCall &call, size_t i)
{
    return i < call.command.arguments.size() ? call.command.arguments[i] : amf::Value();
}

// What a client may change in its own record, and what a presenter may change in another's.
const QStringList kOwnFields = {u"status"_s,
                                u"name"_s,
                                u"partId"_s,
                                u"confCallPartInfo"_s,
                                u"hasSelectedPhone"_s,
                                u"isBroadcastingWebcam"_s,
                                u"isScreenSharing"_s,
                                u"isTalking"_s,
                                u"javaStatus"_s,
                                u"hasCam"_s,
                                u"hasMic"_s,
                                u"allowedFlashPermission"_s,
                                u"isSelfMuted"_s,
                                u"isQAMuted"_s,
                                u"deviceType"_s,
                                u"isPresenterMuted"_s};
const QStringList kPresenterFields = {u"isPresenterMuted"_s, u"isQAMuted"_s};

} // namespace

Attendees::Attendees(MediaServer &server, device::Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_server(server), m_scheduler(scheduler)
{
    connect(&server, &MediaServer::roomOpened, this, &Attendees::opened);
    connect(&server, &MediaServer::sessionJoined, this, &Attendees::joined);
    connect(&server, &MediaServer::sessionLeft, this, &Attendees::left);
    registerCalls();
}

Attendees::~Attendees() = default;

// Id 107 gives "107_object". guardList() takes the id back out of the part before the underscore,
// so the two must change together.
QString Attendees::slotName(double id) { return amf::numberToString(id) + u"_object"_s; }

amf::Value Attendees::record(MeetingRoom &room, double id) const
{
    return room.sharedObjects.slot(kList, slotName(id));
}

// Reads the record, lets the change edit it and stores it whole. Without a record nothing happens,
// so a late change cannot bring back a participant who has left.
void Attendees::update(MeetingRoom &room, double id, const std::function<void(amf::Value &)> &change)
{
    amf::Value r = record(room, id);
    if (!r.isObject())
        return;
    change(r);
    room.sharedObjects.setSlot(kList, slotName(id), r);
}

// Sessions first, then the telephones that have no client. A session still without an id is passed
// over, which lets joined() use this list to look for duplicates before it enters its own.
std::vector<double> Attendees::ids(const MeetingRoom &room) const
{
    std::vector<double> out;
    for (const auto &s : room.sessions) {
        if (!s)
            continue;
        const auto it = m_ids.find(s.data());
        if (it != m_ids.end())
            out.push_back(it->second);
    }
    if (const auto callers = m_callers.find(&room); callers != m_callers.end())
        out.insert(out.end(), callers->second.begin(), callers->second.end());
    return out;
}

bool Attendees::isCaller(const MeetingRoom &room, double id) const
{
    const auto callers = m_callers.find(&room);
    return callers != m_callers.end() &&
        std::find(callers->second.begin(), callers->second.end(), id) != callers->second.end();
}

// Works on the record handed in, not the stored one, so flags can be judged before they are saved.
// Mode 3 mutes whatever the flags say; in mode 2 a caller whose isQAMuted is false can speak
// unless one of the other two flags is set.
bool Attendees::callerMuted(MeetingRoom &room, const amf::Value &record) const
{
    const unsigned mode = audioMode(room);
    return mode == 3 || record[u"isPresenterMuted"].toBool() || record[u"isSelfMuted"].toBool() ||
        (mode == 2 && record[u"isQAMuted"].toBool());
}

// Ids come from the server's own counter, the first being 101. The id is listed and the record
// stored before the count, which finds callers through both.
double Attendees::addCaller(MeetingRoom &room, const QString &member)
{
    const double id = ++m_nextId;
    m_callers[&room].push_back(id);
    amf::Value record = amf::Value::object({
        {u"status"_s, 0},
        {u"priority"_s, 20},
        {u"userType"_s, 3},
        {u"uniqueID"_s, id},
        {u"name"_s, u"Caller %1"_s.arg(id)},
        {u"allowSharing"_s, false},
        {u"hasSelectedPhone"_s, true},
        {u"freeSwitchMemberID"_s, member},
        {u"isQAMuted"_s, audioMode(room) == 2},
        {u"deviceType"_s, u"phone"_s},
    });
    // Set after the object is built because it is derived from the record's own isQAMuted: a
    // caller arriving in mode 2 or 3 starts muted, in mode 1 unmuted.
    record.set(u"isFreeSwitchMuted"_s, callerMuted(room, record));
    room.sharedObjects.setSlot(kList, slotName(id), record);
    countCallers(room);
    qCInfo(lcService) << "telephone" << member << "joined as caller" << id;
    return id;
}

// NaN equals nothing, itself included, so a session without an id never matches a participant in
// the comparisons made with this result.
double Attendees::idOf(const ClientSession &session) const
{
    const auto it = m_ids.find(&session);
    return it == m_ids.end() ? std::nan("") : it->second;
}

// Null for a telephone caller, which has a record but no client; whoever uses the result has to
// check it.
ClientSession *Attendees::sessionOf(MeetingRoom &room, double id) const
{
    for (const auto &s : room.sessions) {
        if (s && idOf(*s) == id)
            return s.data();
    }
    return nullptr;
}

// Goes by the stored record: joined() and makePresenter write priority 2 for a presenter, and 20
// stands for a viewer. Priority is in neither list of writable fields, so a slot write cannot
// raise it.
bool Attendees::isPresenter(MeetingRoom &room, double id) const
{
    const double priority = record(room, id)[u"priority"].toNumber();
    return priority == 1 || priority == 2;
}

// A value other than 2 or 3, or none at all, counts as mode 1.
unsigned Attendees::audioMode(MeetingRoom &room) const
{
    const double mode = room.sharedObjects.slot(kMain, u"meetingAudioMutingState"_s).toNumber();
    return (mode == 2 || mode == 3) ? unsigned(mode) : 1;
}

// Counts afresh from the records instead of adjusting the old totals, so it may be run at any
// time. With three telephones, one of them muted, it stores 2 unmuted and 3 in total.
void Attendees::countCallers(MeetingRoom &room)
{
    int unmuted = 0, callers = 0;
    for (double id : ids(room)) {
        const amf::Value r = record(room, id);
        // Without a member id no telephone belongs to this record, so it adds to neither count.
        if (r[u"freeSwitchMemberID"].isMissing())
            continue;
        ++callers;
        if (!r[u"isFreeSwitchMuted"].toBool())
            ++unmuted;
    }
    room.sharedObjects.setSlot(kMain, u"unmutedCallerCount"_s, unmuted);
    room.sharedObjects.setSlot(kMain, u"totalCallerCount"_s, callers);
}

void Attendees::opened(MeetingRoom *room)
{
    room->sharedObjects.setSlot(kMain, u"meetingAudioMutingState"_s, 1);
    room->sharedObjects.setSlot(kMain, u"unmutedCallerCount"_s, 0);
    // A guard answers with the value to keep, which may differ from the one sent, or with nothing
    // to refuse the write. Objects other than these two pass unchanged.
    room->sharedObjects.addWriteGuard(
        [this](ClientSession &from, const QString &object, const QString &key, const amf::Value &value) {
            if (object == kList)
                return guardList(from, key, value);
            if (object == kMain)
                return guardMain(from, key, value);
            return std::optional<amf::Value>(value);
        });
}

void Attendees::joined(ClientSession *session, MeetingRoom *room)
{
    const ClientIdentity &who = session->identity();
    double id = who.attendeeId;
    // Collected before this session's id is entered, or the id would be found as its own
    // duplicate.
    const std::vector<double> taken = ids(*room);
    // A missing, zero, negative or already present id is replaced by one from the counter. A
    // second connection with the same attendee id thus gets its own record instead of overwriting
    // the first.
    if (!std::isfinite(id) || id <= 0 || std::find(taken.begin(), taken.end(), id) != taken.end())
        id = ++m_nextId;
    m_ids[session] = id;
    session->setUniqueId(id);
    const bool presenter = session->isPresenter();
    // The user type a client names counts only for a presenter; anyone else is stored as 3 with
    // priority 20.
    const amf::Value record = amf::Value::object({
        {u"status"_s, 0},
        {u"priority"_s, presenter ? 2 : 20},
        {u"userType"_s, presenter ? who.userType : 3},
        {u"uniqueID"_s, id},
        {u"name"_s, who.screenName},
        {u"allowSharing"_s, false},
        // A tablet starts on the telephone; it says so when it switches.
        {u"hasSelectedPhone"_s, !who.deviceType.isEmpty() && who.deviceType != u"desktop"},
        {u"isQAMuted"_s, !presenter && audioMode(*room) == 2},
        {u"isFreeSwitchMuted"_s, false},
        {u"deviceType"_s, who.deviceType.isEmpty() ? u"desktop"_s : who.deviceType},
    });
    room->sharedObjects.setSlot(kList, slotName(id), record);
    // The client learns its id once its connect has been answered.
    QPointer<ClientSession> guard(session);
    m_scheduler.after(session, 0, [guard, id] {
        if (guard)
            guard->call(u"ncClientUniqueID"_s, {amf::Value(id)});
    });
    qCInfo(lcService) << "participant" << id << "joined" << room->app;
}

void Attendees::left(ClientSession *session, MeetingRoom *room)
{
    const auto it = m_ids.find(session);
    if (it == m_ids.end())
        return;
    // The slot goes first because its name needs the id that the erase drops. The count comes
    // last, so that a telephone of the one who left is no longer in the totals.
    room->sharedObjects.removeSlot(kList, slotName(it->second));
    m_ids.erase(it);
    countCallers(*room);
}

// Starts from the stored record and copies over just the permitted fields. A client may send its
// whole record back, and a changed priority or userType in it has no effect.
std::optional<amf::Value> Attendees::guardList(ClientSession &from, const QString &key, const amf::Value &value)
{
    MeetingRoom *room = m_server.room(from);
    const double writer = idOf(from);
    if (!room || !value.isObject())
        return std::nullopt;
    const double target = amf::stringToNumber(QStringView(key).left(key.indexOf(u'_')));
    amf::Value stored = record(*room, target);
    // The key must be exactly the slot name of an existing record: "107_other" also parses to 107
    // but is refused, so clients cannot create slots in the list.
    if (!stored.isObject() || key != slotName(target))
        return std::nullopt;
    const bool own = target == writer;
    if (!own && !isPresenter(*room, writer))
        return std::nullopt;
    for (const QString &field : own ? kOwnFields : kPresenterFields) {
        // A field left out of the write keeps its stored value; it is not cleared.
        if (!value.contains(field))
            continue;
        const amf::Value v = value[field];
        // Only a presenter lifts a presenter's mute, and only the server sets the Q&A mute.
        if (own && field == u"isPresenterMuted" && !isPresenter(*room, writer) && !v.toBool() && stored[field].toBool())
            continue;
        if (field == u"isQAMuted" && v.toBool())
            continue;
        stored.set(field, v);
    }
    if (isCaller(*room, target)) {
        stored.set(u"isFreeSwitchMuted"_s, callerMuted(*room, stored));
        // Put off until this guard has returned: the new record is not stored yet, and a count now
        // would still read the old mute flag.
        m_scheduler.after(this, 0, [this, room] { countCallers(*room); });
    }
    return stored;
}

// The server's slots are refused even to presenters, who change the audio mode through
// client_SetMeetingAudioState instead. The presenter slots take only booleans, and keys in neither
// list pass as sent.
std::optional<amf::Value> Attendees::guardMain(ClientSession &from, const QString &key, const amf::Value &value)
{
    static const QStringList presenterSlots = {
        u"attendance_private"_s, u"session_locked"_s, u"entry_chimes"_s, u"presenter_privacy"_s};
    static const QStringList serverSlots = {
        u"meetingAudioMutingState"_s, u"unmutedCallerCount"_s, u"totalCallerCount"_s, u"ConferenceCallingEnabled"_s};
    if (serverSlots.contains(key))
        return std::nullopt;
    if (presenterSlots.contains(key)) {
        MeetingRoom *room = m_server.room(from);
        if (!room || !isPresenter(*room, idOf(from)) || !value.isBool())
            return std::nullopt;
    }
    return value;
}

// Checks in order that the target has a record and that the caller has the right, then runs the
// action and answers true. An action has no way to report failure, so whatever can be refused has
// to be refused before it. The handler keeps its own copy of the action, since it outlives the
// registration.
void Attendees::onTarget(const QString &method, bool presenterOnly,
                         const std::function<void(MeetingRoom &, double, double)> &action)
{
    m_server.registry().add(
        method, [this, method, presenterOnly, action](ClientSession &session, const IncomingCall &incoming) {
            MeetingRoom *room = m_server.room(session);
            const double caller = idOf(session);
            const double target = argument(incoming, 0).toNumber();
            if (!room || !record(*room, target).isObject()) {
                session.fail(incoming, u"No such participant."_s);
                return;
            }
            if (presenterOnly && !isPresenter(*room, caller)) {
                qCInfo(lcService) << "refused" << method << "of" << caller << ": not a presenter";
                session.fail(incoming, u"Only a presenter may do that."_s);
                return;
            }
            action(*room, caller, target);
            session.reply(incoming, true);
        });
}

void Attendees::registerCalls()
{
    m_server.registry().add(
        call("connect"), [](ClientSession &session, const IncomingCall &incoming) { session.reply(incoming, true); });
    m_server.registry().add(call("setStatus"), [this](ClientSession &session, const IncomingCall &incoming) {
        MeetingRoom *room = m_server.room(session);
        const amf::Value status = argument(incoming, 0);
        // Changes the caller's own record only, as the id comes from the session and not from an
        // argument. A status that is not a number is ignored, yet the call is still answered.
        if (room && status.isNumber())
            update(*room, idOf(session), [&status](amf::Value &r) { r.set(u"status"_s, status); });
        session.reply(incoming, true);
    });
    onTarget(call("clearStatus"), true, [this](MeetingRoom &room, double, double target) {
        update(room, target, [](amf::Value &r) { r.set(u"status"_s, 0); });
    });
    // The record and the session each hold the role, so both are changed here. Lifting isQAMuted
    // matches joined(), which never sets it for a presenter. A telephone caller has no session,
    // and for it the record alone changes.
    onTarget(call("makePresenter"), true, [this](MeetingRoom &room, double, double target) {
        update(room, target, [](amf::Value &r) {
            r.set(u"priority"_s, 2);
            r.set(u"userType"_s, 2);
            r.set(u"isQAMuted"_s, false);
        });
        if (ClientSession *s = sessionOf(room, target)) {
            s->setPresenter(true);
            s->call(u"ncMakePresenter"_s, {});
        }
    });
    // The reverse of makePresenter, with the same values joined() gives a viewer. The lower
    // priority takes effect with the next check of isPresenter().
    onTarget(call("makeViewer"), true, [this](MeetingRoom &room, double, double target) {
        update(room, target, [](amf::Value &r) {
            r.set(u"priority"_s, 20);
            r.set(u"userType"_s, 3);
            r.set(u"allowSharing"_s, false);
        });
        if (ClientSession *s = sessionOf(room, target)) {
            s->setPresenter(false);
            s->call(u"ncMakeViewer"_s, {});
        }
    });
    onTarget(call("disconnectClient"), true, [this](MeetingRoom &room, double, double target) {
        if (ClientSession *s = sessionOf(room, target)) {
            s->call(u"ncDisconnectUser"_s, {amf::Value(u"A presenter removed you from the meeting."_s)});
            QPointer<ClientSession> guard(s);
            // The notice goes out before the connection closes.
            m_scheduler.after(s, 200, [guard] {
                if (guard)
                    guard->close(u"removed by a presenter"_s);
            });
        }
    });
    m_server.registry().add(
        u"client_SetMeetingAudioState"_s, [this](ClientSession &session, const IncomingCall &incoming) {
            MeetingRoom *room = m_server.room(session);
            const double mode = argument(incoming, 0).toNumber();
            // Only exactly 1, 2 or 3 is accepted; a missing or fractional mode such as 2.5 fails
            // like a viewer's attempt.
            if (!room || !isPresenter(*room, idOf(session)) || !(mode == 1 || mode == 2 || mode == 3)) {
                session.fail(incoming, u"Only a presenter may set the audio mode."_s);
                return;
            }
            // Stored before the loop because callerMuted() reads the mode back from the room; the
            // other way round, callers would be muted by the previous mode.
            room->sharedObjects.setSlot(kMain, u"meetingAudioMutingState"_s, int(mode));
            for (double id : ids(*room)) {
                if (isPresenter(*room, id))
                    continue;
                update(*room, id, [this, room, id, mode](amf::Value &r) {
                    // Mode 2 sets the flag on every viewer, and modes 1 and 3 clear it. This comes
                    // before the callerMuted() test, which reads it: going from 2 to 1 frees a
                    // caller with no other mute, while mode 3 keeps the caller muted without the
                    // flag.
                    r.set(u"isQAMuted"_s, mode == 2);
                    if (isCaller(*room, id))
                        r.set(u"isFreeSwitchMuted"_s, callerMuted(*room, r));
                });
            }
            // One count after the loop is enough, once each caller's flag is up to date.
            countCallers(*room);
            session.reply(incoming, true);
        });
}

} // namespace service
