/*
 * Pairs telephones with the participants of open meeting rooms. When a room opens, its dial-in
 * details go into shared object slots; dialIn and hangUp turn a PIN into a participant id, find
 * the room that has the record and set or remove its freeSwitchMemberID, while callIn adds a
 * caller with no PIN. That field marks a participant as having a telephone, so hangUp and setMuted
 * test it before they change anything. After changing a record these methods call countCallers on
 * the room.
 */
#include "PhoneBridge.h"

#include "Attendees.h"
#include "ClientSession.h"
#include "MediaServer.h"
#include "ServiceLog.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace service {

namespace {

const QString kBridge = QString::fromLatin1(PhoneBridge::kSharedObject);
const QString kMain = QString::fromLatin1(MeetingRoom::kMainSharedObject);

} // namespace

PhoneBridge::PhoneBridge(MediaServer &server, Attendees &attendees, Settings settings, QObject *parent)
    : QObject(parent), m_server(server), m_attendees(attendees), m_settings(std::move(settings))
{
    connect(&server, &MediaServer::roomOpened, this, &PhoneBridge::opened);
    // The registered handlers capture this object, so it must stay alive for as long as the server
    // can dispatch calls to them.
    registerCalls();
}

void PhoneBridge::opened(MeetingRoom *room)
{
    // Kept as a plain pointer for later lookups: the room must live as long as the bridge may use
    // it.
    m_rooms.push_back(room);
    room->sharedObjects.setSlot(kMain, u"ConferenceCallingEnabled"_s, true);
    room->sharedObjects.setSlot(kBridge, u"TollFree"_s, m_settings.tollFree);
    room->sharedObjects.setSlot(kBridge, u"Toll"_s, m_settings.toll);
    room->sharedObjects.setSlot(kBridge, u"MPassCode"_s, m_settings.presenterCode);
    room->sharedObjects.setSlot(kBridge, u"PPassCode"_s, m_settings.attendeeCode);
    // Only the bridge writes its object.
    room->sharedObjects.addWriteGuard([](ClientSession &,
                                         const QString &object,
                                         const QString &,
                                         const amf::Value &value) -> std::optional<amf::Value> {
        // An empty result turns the write down; values for other objects pass unchanged.
        if (object == kBridge)
            return std::nullopt;
        return value;
    });
}

double PhoneBridge::participantOf(const QString &pin) const
{
    QString digits = pin.trimmed();
    if (!digits.endsWith(u'#') || !digits.startsWith(m_settings.pinPrefix))
        return std::nan("");
    // With prefix "1" and offset 100, "1142#" becomes "142" and names participant 42.
    digits = digits.mid(m_settings.pinPrefix.size());
    digits.chop(1);
    bool ok = false;
    const qint64 number = digits.toLongLong(&ok);
    // Fifteen digits stay below 2^53, so the double holds the id exactly. A number under the
    // offset would give a negative id.
    if (!ok || digits.isEmpty() || digits.size() > 15 || number < m_settings.pinOffset)
        return std::nan("");
    return double(number - m_settings.pinOffset);
}

// Asks the rooms in the order they opened and takes the first that has a record for the id, so ids
// must be unique across rooms for a PIN to find the right one.
MeetingRoom *PhoneBridge::roomOf(double id) const
{
    for (MeetingRoom *room : m_rooms) {
        if (m_attendees.record(*room, id).isObject())
            return room;
    }
    return nullptr;
}

bool PhoneBridge::dialIn(const QString &pin)
{
    const double id = participantOf(pin);
    MeetingRoom *room = std::isfinite(id) ? roomOf(id) : nullptr;
    if (!room)
        return false;
    // An attendee joins muted unless everyone may speak.
    const bool muted = m_attendees.audioMode(*room) != 1 && !m_attendees.isPresenter(*room, id);
    // callIn draws on the same counter, which only goes up, so telephones with and without a PIN
    // never share a member id.
    const QString member = u"member-"_s + QString::number(++m_nextMember);
    m_attendees.update(*room, id, [&](amf::Value &r) {
        r.set(u"freeSwitchMemberID"_s, member);
        r.set(u"isFreeSwitchMuted"_s, muted);
    });
    m_attendees.countCallers(*room);
    qCInfo(lcService) << "telephone" << member << "paired with participant" << id;
    return true;
}

bool PhoneBridge::callIn(const QString &eventKey)
{
    const auto room = std::find_if(
        m_rooms.begin(), m_rooms.end(), [&eventKey](const MeetingRoom *r) { return r->eventKey == eventKey; });
    if (room == m_rooms.end())
        return false;
    m_attendees.addCaller(**room, u"member-"_s + QString::number(++m_nextMember));
    return true;
}

bool PhoneBridge::hangUp(const QString &pin)
{
    const double id = participantOf(pin);
    MeetingRoom *room = std::isfinite(id) ? roomOf(id) : nullptr;
    // An unpaired participant has no member id, so hanging up twice gives false the second time.
    if (!room || m_attendees.record(*room, id)[u"freeSwitchMemberID"].isMissing())
        return false;
    m_attendees.update(*room, id, [](amf::Value &r) {
        r.remove(u"freeSwitchMemberID");
        r.set(u"isFreeSwitchMuted"_s, false);
    });
    m_attendees.countCallers(*room);
    return true;
}

// session is the one who asks and target the participant whose telephone is meant. Presenters may
// change any paired telephone in their room, others only their own; a refused request returns with
// the record untouched.
void PhoneBridge::setMuted(ClientSession &session, double target, bool muted)
{
    MeetingRoom *room = m_server.room(session);
    if (!room)
        return;
    const double caller = m_attendees.idOf(session);
    const bool presenter = m_attendees.isPresenter(*room, caller);
    const amf::Value r = m_attendees.record(*room, target);
    if (!r.isObject() || r[u"freeSwitchMemberID"].isMissing() || (target != caller && !presenter))
        return;
    if (!muted) {
        // The bridge holds the limit of unmuted callers and the listen-only mode itself.
        const double unmuted = room->sharedObjects.slot(kMain, u"unmutedCallerCount"_s).toNumber();
        // The limit holds back only a telephone that is muted now. One already unmuted is part of
        // the count, so asking again for it passes.
        if (unmuted >= Attendees::kMaxUnmutedCallers && r[u"isFreeSwitchMuted"].toBool())
            return;
        // The test is on the target, not the caller: in mode 3 even a presenter cannot unmute an
        // attendee's telephone.
        if (m_attendees.audioMode(*room) == 3 && !m_attendees.isPresenter(*room, target))
            return;
    }
    m_attendees.update(*room, target, [muted](amf::Value &rec) { rec.set(u"isFreeSwitchMuted"_s, muted); });
    m_attendees.countCallers(*room);
}

void PhoneBridge::registerCalls()
{
    for (const bool mute : {true, false}) {
        const QString method = QString::fromLatin1(Attendees::kCallPrefix) + (mute ? u"mutePhone"_s : u"unmutePhone"_s);
        m_server.registry().add(method, [this, mute](ClientSession &session, const IncomingCall &incoming) {
            const auto &args = incoming.command.arguments;
            if (!args.empty())
                setMuted(session, args[0].toNumber(), mute);
            // The reply confirms that the call arrived, not that anything changed: setMuted may
            // have left the record as it was.
            session.reply(incoming, true);
        });
    }
}

} // namespace service
