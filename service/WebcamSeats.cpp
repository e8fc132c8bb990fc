/*
 * Handles the calls clients make on webcam seats and tells the meeting who is on air. Calls reach
 * dispatch through the prefix handler set in the constructor; except for connect, it requires the
 * caller to own and hold the seat, then changes it and answers. Seats are kept per meeting
 * application, and others learn of changes through the room's shared objects, where writeList
 * replaces the whole list and a start or stop also sends a message. A seat has to be taken with
 * startPublish before the other changes work, and left gives it up when the session closes.
 */
#include "WebcamSeats.h"

#include "MediaServer.h"
#include "ServiceLog.h"

using namespace Qt::StringLiterals;

namespace service {

namespace {

// A call with too few arguments reads as a default value instead of reading past the end of the
// list.
amf::Value argument(const IncomingCall &call, size_t index)
{
    return index < call.command.arguments.size() ? call.command.arguments[index] : amf::Value();
}

QString mainObject() { return QString::fromLatin1(MeetingRoom::kMainSharedObject); }

// A seat name that is safe to use as a stream and shared-object name.
bool validSeat(const QString &name)
{
    if (name.isEmpty() || name.size() > WebcamSeats::kMaxSeatName)
        return false;
    // Neither a dot nor a colon passes, so a name cannot upset the split in dispatch, and the
    // "mp4:" form of a stream is not a seat name.
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'@';
    });
}

} // namespace

// Strips the optional "mp4:" and ".mp4", then reads the digits between "vidConf" and "_mc":
// "mp4:vidConf42_mc.mp4" becomes "vidConf42_mc" and gives 42. The ".mp4" ending is dropped only
// after the "mp4:" start.
std::optional<double> WebcamSeats::ownerOfStream(const QString &stream)
{
    QStringView seat(stream);
    if (seat.startsWith(u"mp4:")) {
        seat = seat.sliced(4);
        if (seat.endsWith(u".mp4"))
            seat.chop(4);
    }
    if (!seat.startsWith(u"vidConf") || !seat.endsWith(u"_mc"))
        return std::nullopt;
    // The fixed parts take 7 and 3 characters, so "vidConf42_mc" with 12 leaves 2 digits, and
    // "vidConf_mc" leaves none and is refused below.
    const QStringView digits = seat.sliced(7, seat.size() - 10);
    // Fifteen digits stay below 2^53, so the double holds the id exactly and two different ids
    // cannot compare equal.
    if (digits.isEmpty() || digits.size() > 15 ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return digits.toDouble();
}

double WebcamSeats::idOf(const ClientSession &session)
{
    return session.uniqueId() != 0 ? session.uniqueId() : session.identity().attendeeId;
}

WebcamSeats::WebcamSeats(MediaServer &server, QObject *parent) : QObject(parent), m_server(server)
{
    server.registry().addPrefix(QString::fromLatin1(kPrefix),
                                [this](ClientSession &session, const IncomingCall &call) { dispatch(session, call); });
}

int WebcamSeats::broadcasting(const QString &app) const
{
    // Looks the meeting up with find, so that asking about an unknown one does not create an
    // entry.
    const auto it = m_meetings.find(app);
    if (it == m_meetings.end())
        return 0;
    return int(std::count_if(
        it->second.seats.begin(), it->second.seats.end(), [](const auto &entry) { return entry.second.onAir; }));
}

void WebcamSeats::dispatch(ClientSession &session, const IncomingCall &call)
{
    MeetingRoom *room = m_server.room(session);
    if (!room)
        return;
    // "FCAVPresence." seat "." call; the seat itself holds no dot.
    const QString rest = call.command.name.mid(qsizetype(std::strlen(kPrefix)));
    // "FCAVPresence.vidConf42_mc.startPublish" gives the seat "vidConf42_mc" and the call
    // "startPublish". Splitting at the last dot leaves any extra dot in the name, where validSeat
    // refuses it.
    const qsizetype dot = rest.lastIndexOf(u'.');
    const QString name = rest.left(dot);
    const QString method = dot < 0 ? QString() : rest.mid(dot + 1);
    if (dot < 0 || !validSeat(name)) {
        // The name comes from the client, so the log takes only its first 200 characters.
        qCInfo(lcService) << "webcams: refused the call" << call.command.name.left(kMaxSeatName);
        session.fail(call, u"no such seat"_s);
        return;
    }
    // Everybody who shows the seat joins it; only its holder changes it.
    if (method == u"connect") {
        session.reply(call, amf::Value(true));
        return;
    }
    // A seat is its participant's own: nobody takes or changes another's.
    const auto owner = ownerOfStream(name);
    if (!owner || *owner != idOf(session)) {
        qCInfo(lcService) << "webcams:" << session.identity().screenName << "may not change the seat" << name;
        session.fail(call, u"the seat is not yours"_s);
        return;
    }
    Meeting &meeting = m_meetings[room->app];
    meeting.room = room;
    auto found = meeting.seats.find(name);
    // Only startPublish takes a seat, and a seat once taken is kept after stopPublish until its
    // holder leaves. Any other call on a seat not yet taken ends in the refusal below.
    if (found == meeting.seats.end() && method == u"startPublish" && meeting.seats.size() < kMaxSeats) {
        Seat fresh;
        fresh.holder = &session;
        found = meeting.seats.emplace(name, fresh).first;
        // The unique connection keeps left from running twice for a session that takes a seat
        // again or takes another.
        connect(&session, &ClientSession::closed, this, &WebcamSeats::left, Qt::UniqueConnection);
    }
    // Owning the id is not enough: a second session with the same id is refused while the first
    // holds the seat.
    if (found == meeting.seats.end() || found->second.holder != &session) {
        qCInfo(lcService) << "webcams:" << session.identity().screenName << "may not change the seat" << name;
        session.fail(call, u"the seat is not yours"_s);
        return;
    }

    Seat &seat = found->second;
    if (method == u"startPublish") {
        startPublish(session, meeting, name, call);
    } else if (method == u"stopPublish") {
        stopPublish(meeting, name);
        session.reply(call, amf::Value::null());
    } else if (method == u"SOVideoPlaying") {
        setVideo(meeting, name, argument(call, 0).toBool());
        session.reply(call, amf::Value::null());
    } else if (method == u"SOAudioPlaying") {
        seat.audio = argument(call, 0).toBool();
        // Off air the new value is only remembered, as the list holds just the seats on air.
        if (seat.onAir)
            writeList(meeting);
        session.reply(call, amf::Value::null());
    } else {
        session.fail(call, u"unknown call"_s);
    }
}

void WebcamSeats::startPublish(ClientSession &session, Meeting &meeting, const QString &name, const IncomingCall &call)
{
    Seat &seat = meeting.seats[name];
    // A seat already on air skips the limit, so its holder can start again with other settings
    // even when six are broadcasting. A refused one gets false rather than an error and keeps its
    // seat, ready to try again.
    if (!seat.onAir && broadcasting(meeting.room->app) >= kMaxBroadcasters) {
        qCInfo(lcService) << "webcams: the meeting is full;" << session.identity().screenName << "waits";
        session.reply(call, amf::Value(false));
        return;
    }
    const QString prefix = argument(call, 3).toString();
    seat.video = argument(call, 1).toBool();
    seat.audio = argument(call, 2).toBool();
    // Any prefix other than "mp4:" is stored as empty, so clients are not handed arbitrary text
    // from another client.
    seat.codecPrefix = prefix == u"mp4:" ? prefix : QString();
    // A repeated start keeps the position and count. After a stop, a new start takes the next
    // position: if seats 1 and 2 are on air and the first stops and returns, it gets 3 and moves
    // to the end.
    if (!seat.onAir) {
        seat.onAir = true;
        seat.position = meeting.nextPosition++;
        seat.count = ++meeting.broadcasts;
    }
    session.reply(call, amf::Value(true));
    meeting.room->sharedObjects.setSlot(name, u"v"_s, amf::Value(seat.video));
    writeList(meeting);
    meeting.room->sharedObjects.sendMessage(mainObject(), u"vidConfStartPublish"_s, {record(name, seat)});
}

void WebcamSeats::stopPublish(Meeting &meeting, const QString &name)
{
    const auto it = meeting.seats.find(name);
    // Stopping a seat that is off air announces nothing, so left can call this for each seat it
    // gives up.
    if (it == meeting.seats.end() || !it->second.onAir)
        return;
    const amf::Value stopped = record(name, it->second);
    it->second.onAir = false;
    writeList(meeting);
    meeting.room->sharedObjects.sendMessage(mainObject(), u"vidConfStopPublish"_s, {stopped});
}

void WebcamSeats::setVideo(Meeting &meeting, const QString &name, bool on)
{
    Seat &seat = meeting.seats[name];
    seat.video = on;
    // The seat's own shared object follows the switch on or off air; the meeting's list only
    // matters on air.
    meeting.room->sharedObjects.setSlot(name, u"v"_s, amf::Value(on));
    if (seat.onAir)
        writeList(meeting);
}

void WebcamSeats::left(ClientSession *session)
{
    for (auto &[app, meeting] : m_meetings) {
        std::vector<QString> held;
        for (const auto &[name, seat] : meeting.seats) {
            // The QPointer is null once its session is destroyed, so seats without a holder are
            // cleared here as well.
            if (seat.holder == session || !seat.holder)
                held.push_back(name);
        }
        // The names were gathered first because erasing inside the loop over the map would
        // invalidate its iterator. stopPublish comes before the erase because it looks the seat up
        // by name.
        for (const QString &name : held) {
            stopPublish(meeting, name);
            meeting.seats.erase(name);
        }
    }
}

amf::Value WebcamSeats::record(const QString &name, const Seat &seat) const
{
    amf::Value entry = amf::Value::object();
    // With the holder gone, the record carries an empty speaker and id 0 instead of following a
    // null pointer.
    const ClientIdentity *who = seat.holder ? &seat.holder->identity() : nullptr;
    entry.set(u"seat"_s, amf::Value(name));
    entry.set(u"speaker"_s, amf::Value(who ? who->screenName : QString()));
    entry.set(u"speakerID"_s, amf::Value(who ? who->attendeeId : 0.0));
    entry.set(u"seatPosition"_s, amf::Value(seat.position));
    entry.set(u"publishCodecPrefix"_s, amf::Value(seat.codecPrefix));
    entry.set(u"v"_s, amf::Value(seat.video));
    entry.set(u"a"_s, amf::Value(seat.audio));
    entry.set(u"count"_s, amf::Value(seat.count));
    return entry;
}

void WebcamSeats::writeList(const Meeting &meeting) const
{
    std::vector<std::pair<double, amf::Value>> onAir;
    for (const auto &[name, seat] : meeting.seats) {
        if (seat.onAir)
            onAir.emplace_back(seat.position, record(name, seat));
    }
    // The map is ordered by name, which puts "vidConf10_mc" before "vidConf9_mc"; sorting by
    // position restores the order of going on air. With nobody on air, the slot gets an empty
    // array.
    std::sort(onAir.begin(), onAir.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    amf::Value list = amf::Value::array();
    for (auto &entry : onAir)
        list.append(std::move(entry.second));
    meeting.room->sharedObjects.setSlot(mainObject(), QString::fromLatin1(kPublishingSlot), list);
}

} // namespace service
