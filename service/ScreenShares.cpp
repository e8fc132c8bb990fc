/*
 * Keeps at most one screen share a meeting and mirrors it into slots of the main shared object.
 * start() claims the room's entry in m_sharers and writes the share's details; stop() and the
 * sharer's leaving both finish in end(), which frees the entry and raises the ordinal for the next
 * share. The guard set when a room opens keeps clients from writing these slots themselves.
 */
#include "ScreenShares.h"

#include "ChatServer.h"
#include "MediaServer.h"
#include "ServiceLog.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace service {

namespace {

QString mainObject() { return QString::fromLatin1(MeetingRoom::kMainSharedObject); }

// A whole number of pixels from 0 to kLargestSide: 1280.7 becomes 1280. Anything outside, such as
// -5, 20000 or NaN, becomes 0 and is not clamped to the nearest limit.
double side(const amf::Value &value)
{
    const double n = value.toNumber();
    return std::isfinite(n) && n >= 0 && n <= ScreenShares::kLargestSide ? std::floor(n) : 0;
}

// A missing field becomes an empty string, and a long one is cut to kMaxText characters.
QString text(const amf::Value &value)
{
    return value.isMissing() ? QString() : value.toString().left(ScreenShares::kMaxText);
}

} // namespace

ScreenShares::ScreenShares(MediaServer &server, QObject *parent) : QObject(parent), m_server(server)
{
    server.registry().add(u"client_PLScreenShare_Start"_s,
                          [this](ClientSession &session, const IncomingCall &call) { start(session, call); });
    server.registry().add(u"client_PLScreenShare_Stop"_s,
                          [this](ClientSession &session, const IncomingCall &call) { stop(session, call); });
    connect(&server, &MediaServer::roomOpened, this, &ScreenShares::opened);
    connect(&server, &MediaServer::sessionLeft, this, &ScreenShares::left);
}

void ScreenShares::opened(MeetingRoom *room)
{
    // Only the server writes the share's slots: a client that could would show everyone any stream.
    room->sharedObjects.addWriteGuard([](ClientSession &,
                                         const QString &object,
                                         const QString &key,
                                         const amf::Value &value) -> std::optional<amf::Value> {
        // Both prefixes are needed, because start() and end() write slots under either:
        // PLScreenShare_on as well as client_PLScreenShare_Start.
        if (object == mainObject() && (key.startsWith(u"PLScreenShare_") || key.startsWith(u"client_PLScreenShare_")))
            return std::nullopt;
        return value;
    });
    // Written as the room opens, so that the slots hold values before any share, and the first
    // start() finds ordinal 1.
    room->sharedObjects.setSlot(mainObject(), u"PLScreenShare_on"_s, false);
    room->sharedObjects.setSlot(mainObject(), u"PLScreenShare_SessionsConducted"_s, 1);
}

void ScreenShares::start(ClientSession &session, const IncomingCall &call)
{
    MeetingRoom *room = m_server.room(session);
    if (!room)
        return;
    if (!ChatServer::isPresenter(session)) {
        qCInfo(lcService) << "screen share:" << session.identity().screenName << "may not share";
        session.fail(call, u"only presenters may share their screen"_s);
        return;
    }
    // Makes an empty entry when the room has none. The reference points into the map, so assigning
    // to it below is what claims the share. A sharer whose session is destroyed reads as null and
    // no longer blocks others.
    QPointer<ClientSession> &sharer = m_sharers[room];
    // The present sharer may start again, which refreshes the size and names but keeps the share's
    // id.
    if (sharer && sharer != &session) {
        session.fail(call, u"another participant is sharing"_s);
        return;
    }
    const amf::Value request = call.command.arguments.empty() ? amf::Value() : call.command.arguments.front();
    auto &objects = room->sharedObjects;
    // A request that gives no version counts as version 2; one that is not a finite number is
    // recorded as 0.
    const double version =
        request[u"recordingPlaybackVersion"].isMissing() ? 2 : request[u"recordingPlaybackVersion"].toNumber();
    const double width = side(request[u"width"]);
    const double height = side(request[u"height"]);
    // Only read here; end() raises it, so a repeated start by the same sharer keeps the same
    // ordinal.
    const amf::Value ordinal = objects.slot(mainObject(), u"PLScreenShare_SessionsConducted"_s);
    const amf::Value record = amf::Value::object({
        {u"Version"_s, std::isfinite(version) ? version : 0},
        {u"ScreenSharingSessionsConducted"_s, ordinal.toNumber()},
        {u"FileType"_s, text(request[u"screenShareFileType"])},
        {u"UserName"_s, text(request[u"userName"])},
        {u"Width"_s, width},
        {u"Height"_s, height},
        {u"screenSharingArguments"_s, request[u"isPresenterStart"].toBool()},
    });
    if (!sharer) {
        sharer = &session;
        // These ids count through all meetings, while the ordinal belongs to one room: the first
        // share of a second room can have id 2 and ordinal 1.
        objects.setSlot(mainObject(), u"PLScreenShare_ScreenSharingSessionID"_s, m_nextSessionId++);
    }
    objects.setSlot(
        mainObject(), u"PLScreenShare_size"_s, amf::Value::object({{u"width"_s, width}, {u"height"_s, height}}));
    objects.setSlot(mainObject(), u"PLScreenShare_RecordingPlaybackVersion"_s, record[u"Version"].toString());
    objects.setSlot(mainObject(), u"PLScreenShare_FileType"_s, record[u"FileType"]);
    objects.setSlot(mainObject(), u"PLScreenShare_UserName"_s, record[u"UserName"]);
    objects.setSlot(mainObject(), u"client_PLScreenShare_Start"_s, record);
    // Turned on last, when the other slots already describe this share and not the one before.
    objects.setSlot(mainObject(), u"PLScreenShare_on"_s, true);
    qCInfo(lcService) << "screen share started by" << session.identity().screenName;
}

void ScreenShares::stop(ClientSession &session, const IncomingCall &call)
{
    MeetingRoom *room = m_server.room(session);
    if (!room)
        return;
    const auto it = m_sharers.find(room);
    // With nothing shared, the call is passed over without a failure.
    if (it == m_sharers.end() || !it->second)
        return;
    // The sharer ends the share; a presenter may end anybody's.
    if (it->second != &session && !ChatServer::isPresenter(session)) {
        session.fail(call, u"only the sharer or a presenter may stop the share"_s);
        return;
    }
    end(*room);
}

void ScreenShares::left(ClientSession *session, MeetingRoom *room)
{
    const auto it = m_sharers.find(room);
    // A null pointer means the sharer's session was destroyed before this ran, and that share ends
    // as well. Anybody else leaving does not touch it.
    if (it != m_sharers.end() && (it->second == session || !it->second))
        end(*room);
}

void ScreenShares::end(MeetingRoom &room)
{
    // Makes the iterators that stop() and left() hold invalid, so they must not use them after
    // calling this.
    m_sharers.erase(&room);
    auto &objects = room.sharedObjects;
    // Read now and written back one higher at the end: 1 becomes 2. A slot without a finite number
    // starts again at 1.
    const double ordinal = objects.slot(mainObject(), u"PLScreenShare_SessionsConducted"_s).toNumber();
    objects.setSlot(mainObject(), u"PLScreenShare_on"_s, false);
    // Carries the id of the share that has ended, as start() left it in its slot.
    objects.setSlot(mainObject(),
                    u"client_PLScreenShare_Stop"_s,
                    objects.slot(mainObject(), u"PLScreenShare_ScreenSharingSessionID"_s));
    // The next share publishes under the next ordinal.
    objects.setSlot(mainObject(), u"PLScreenShare_SessionsConducted"_s, std::isfinite(ordinal) ? ordinal + 1 : 1);
    qCInfo(lcService) << "screen share ended";
}

} // namespace service
