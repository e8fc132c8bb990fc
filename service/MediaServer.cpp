/*
 * Accepts RTMP connections on the local host and routes each session's commands and media. A
 * channel becomes a session, and its application name admits it either as a player of recordings
 * or into a meeting's room, which is opened on first use. Two maps keyed by session hold that
 * outcome: media, shared object messages and live commands look up the room, recorded play its
 * event key. Closing a session undoes both. The stream commands are registered once, at
 * construction, and look up their caller at each call.
 */
#include "MediaServer.h"

#include "Attendance.h"
#include "ByteChannel.h"
#include "MeetingDirectory.h"
#include "Misbehaviour.h"
#include "ServiceLog.h"
#include "SpeedTest.h"
#include "WebcamSeats.h"

#include <QRegularExpression>
#include <QTcpSocket>

#include <cmath>

using namespace Qt::StringLiterals;

namespace service {
namespace {

// A stream name without the query some publishers append.
QString streamName(const amf::Value &argument)
{
    const QString name = argument.toString();
    // "cam?key=1" becomes "cam". Without a question mark indexOf gives -1, and left then returns
    // the whole name.
    return name.left(name.indexOf(u'?'));
}

// The client's attendee id is a number it was given at sign-in; anything else matches no sign-in.
qint64 attendeeId(double number) { return std::isfinite(number) && number >= 0 && number < 1e15 ? qint64(number) : -1; }

} // namespace

MediaServer::MediaServer(MeetingDirectory &meetings, const Attendance &attendance, device::Scheduler &scheduler,
                         Misbehaviour &misbehaviour, Settings settings, QObject *parent)
    : QObject(parent), m_meetings(meetings), m_attendance(attendance), m_scheduler(scheduler),
      m_misbehaviour(misbehaviour), m_settings(std::move(settings)), m_recorded(scheduler)
{
    registerStreamCommands();
    registerMeetingCalls();
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            accept(new TcpChannel(socket));
    });
    connect(&m_misbehaviour, &Misbehaviour::modeChanged, this, &MediaServer::applyMode);
    connect(&m_misbehaviour, &Misbehaviour::dropRequested, this, [this] {
        // Walks a copy, because closing a session can lead to onClosed, which erases from
        // m_sessions.
        for (const QPointer<ClientSession> &session : std::vector(m_sessions)) {
            if (session)
                session->close(u"dropped on request"_s);
        }
    });
}

MediaServer::~MediaServer()
{
    // Sessions go first: their channels and rooms are still there for them.
    for (const QPointer<ClientSession> &session : std::exchange(m_sessions, {})) {
        // Cut off first, so that a session's end cannot call onClosed on a server that is being
        // destroyed.
        if (session)
            session->disconnect(this);
        delete session.data();
    }
}

// Listens on the loopback address only. Port 0 lets the system choose, and the port really taken
// is returned; a result of 0 means that listening failed.
quint16 MediaServer::listen(quint16 port)
{
    if (!m_server.listen(QHostAddress::LocalHost, port))
        return 0;
    return m_server.serverPort();
}

void MediaServer::accept(ByteChannel *channel)
{
    // A direct channel belongs to nobody yet; a tunnelled one stays its gateway's. Either
    // outlives its session until its last bytes are out, and then goes by itself.
    if (!channel->parent())
        channel->setParent(this);
    // The first two modes finish with the channel before a session exists, so nothing has to be
    // removed from the lists later.
    switch (m_misbehaviour.mode()) {
    case Misbehaviour::Mode::Refuse:
        qCInfo(lcServiceRtmp) << "refused" << channel->peerName();
        channel->close();
        return;
    case Misbehaviour::Mode::Rubbish:
        channel->write(Misbehaviour::rubbish());
        channel->close();
        return;
    case Misbehaviour::Mode::Stall:
    case Misbehaviour::Mode::Normal:
        break;
    }
    ClientSession::Settings sessionSettings;
    sessionSettings.pingIntervalMs = m_settings.pingIntervalMs;
    sessionSettings.callTimeoutMs = m_settings.callTimeoutMs;
    auto *session = new ClientSession(channel, *this, m_scheduler, sessionSettings, this);
    m_sessions.emplace_back(session);
    connect(session, &ClientSession::connected, this, &MediaServer::onConnected);
    connect(session, &ClientSession::closed, this, &MediaServer::onClosed);
    // applyMode reaches only the sessions present when the mode changes; one that comes later has
    // to be stalled here.
    if (m_misbehaviour.mode() == Misbehaviour::Mode::Stall)
        session->setStalled(true);
}

void MediaServer::applyMode()
{
    const Misbehaviour::Mode mode = m_misbehaviour.mode();
    for (const QPointer<ClientSession> &session : std::vector(m_sessions)) {
        if (!session)
            continue;
        // Any mode but Stall passes false, which also releases sessions stalled before. Refuse
        // does nothing more to existing sessions: it concerns new channels only.
        session->setStalled(mode == Misbehaviour::Mode::Stall);
        if (mode == Misbehaviour::Mode::Rubbish)
            session->sendRubbish();
    }
}

// The key has 1 to 128 letters, digits, underscores or hyphens and does not start with a hyphen,
// so it can hold no slash or dot. As a match is never empty, an empty result plainly means that
// the name is not one for recordings.
QString MediaServer::recordingsEventKey(const QString &app)
{
    static const QRegularExpression pattern(
        u"^%1/([A-Za-z0-9_][A-Za-z0-9_\\-]{0,127})/?$"_s.arg(QString::fromLatin1(kRecordingsApplication)));
    const QRegularExpressionMatch match = pattern.match(app);
    return match.hasMatch() ? match.captured(1) : QString();
}

bool MediaServer::admitsWithoutIdentity(const QString &app) const { return !recordingsEventKey(app).isEmpty(); }

SessionHost::Admission MediaServer::admit(ClientSession &session, const QString &app)
{
    // Recorded streams are served to any player: ours, or another program's.
    if (const QString key = recordingsEventKey(app); !key.isEmpty()) {
        // Such a session gets no room. This entry is what later sends its play, seek and pause to
        // the recorded streams.
        m_playbackOf[&session] = key;
        return {true, {}};
    }
    // After the fixed prefix come the version, the meeting and its session id; a closing slash and
    // a query are allowed. "7/abc/42/?x=1" behind the prefix gives 7, abc and 42.
    static const QRegularExpression pattern(
        u"^%1([^/]+)/([^/]+)/([^/?]+)/?(\\?.*)?$"_s.arg(QString::fromLatin1(kApplicationName)));
    const QRegularExpressionMatch match = pattern.match(app);
    if (!match.hasMatch())
        return {false, u"Unknown application."_s};
    if (match.captured(1) != m_settings.appVersion)
        return {false, u"This application version is not served here."_s};
    const Meeting *meeting = m_meetings.find(match.captured(2));
    // A known meeting with another session id gets the same answer as an unknown meeting.
    if (!meeting || meeting->sessionId != match.captured(3))
        return {false, u"No such meeting session."_s};
    switch (meeting->state) {
    case Meeting::State::Locked:
        // A rejection shows the client's locked screen; the message says why.
        return {false, u"This meeting is locked: its host lets nobody else in at the moment."_s};
    case Meeting::State::Inactive:
        return {false, u"This meeting is not running at the moment."_s};
    case Meeting::State::Ended:
        return {false, u"This meeting has ended."_s};
    case Meeting::State::Open:
        break;
    }

    const ClientIdentity &identity = session.identity();
    const SignIn *signIn = m_attendance.find(attendeeId(identity.attendeeId), meeting->eventKey, identity.email);
    // One rule for every presenter-only act: a meeting that names its presenters
    // lets only them act as presenters; an open one, like the demo, takes the
    // role the client connects with, which its launch parameters decide.
    const bool claims = identity.userType == 1 || identity.userType == 2 || identity.userType == 4;
    // Where presenters are named, the claim alone is not enough: the sign-in must be found and be
    // marked as a presenter's. User type 1 with no named presenters gives true; with some named
    // and no matching sign-in it gives false.
    session.setPresenter(claims && (meeting->presenterEmails.isEmpty() || (signIn && signIn->presenter)));

    const QString key = match.captured(2) + u'/' + match.captured(3);
    MeetingRoom &room = openRoom(key, *meeting);
    // Runs before the newcomer is added, so the room's list holds only the earlier sessions at
    // this point.
    closeDuplicates(room, session);
    room.sessions.emplace_back(&session);
    // Recorded before the signal, so that whoever hears it can already look up the session's room.
    m_roomOf[&session] = &room;
    Q_EMIT sessionJoined(&session, &room);
    return {true, {}};
}

MeetingRoom &MediaServer::openRoom(const QString &app, const Meeting &meeting)
{
    // A new name gets a null pointer here, which is filled below. The meeting is used only then:
    // for a room that is already open, the argument changes nothing.
    std::unique_ptr<MeetingRoom> &room = m_rooms[app];
    if (!room) {
        room = std::make_unique<MeetingRoom>(app, meeting);
        qCInfo(lcServiceRtmp) << "opened the room of" << app;
        Q_EMIT roomOpened(room.get());
    }
    return *room;
}

void MediaServer::onConnected(ClientSession *session)
{
    MeetingRoom *r = room(*session);
    // Players of recordings have no room, so they are neither counted nor given a speed test.
    if (!r)
        return;
    // Each presenter who connects overwrites the slot, so it names the latest one.
    if (session->isPresenter())
        r->setMainSlot(u"presenter_name"_s, session->identity().screenName);
    r->updateAttendeeCount();
    (new SpeedTest(*session, m_scheduler))->start();
}

MeetingRoom *MediaServer::room(const QString &app)
{
    // Only looks: unlike openRoom, it gives null for a name that has no room.
    const auto it = m_rooms.find(app);
    return it == m_rooms.end() ? nullptr : it->second.get();
}

MeetingRoom *MediaServer::room(const ClientSession &session)
{
    const auto it = m_roomOf.find(&session);
    return it == m_roomOf.end() ? nullptr : it->second;
}

void MediaServer::sharedObjectMessage(ClientSession &session, const rtmp::Message &message)
{
    // Messages from a session without a room are dropped without an answer, and so is its media
    // below.
    if (MeetingRoom *r = room(session))
        r->sharedObjects.handle(session, message);
}

void MediaServer::mediaMessage(ClientSession &session, const rtmp::Message &message)
{
    if (MeetingRoom *r = room(session))
        r->relay.media(session, message);
}

void MediaServer::onClosed(ClientSession *session)
{
    m_recorded.drop(*session);
    // Both maps are keyed by the session's address. An entry left behind could be taken for that
    // of a later session created at the same address.
    m_playbackOf.erase(session);
    if (MeetingRoom *r = room(*session)) {
        // Sent while the session is still in the room's list and still holds its streams and
        // shared objects, so listeners find everything in place. The count is updated only after
        // the removal.
        Q_EMIT sessionLeft(session, r);
        r->sharedObjects.release(*session);
        r->relay.drop(*session);
        std::erase_if(r->sessions, [session](const QPointer<ClientSession> &s) { return !s || s == session; });
        r->updateAttendeeCount();
    }
    m_roomOf.erase(session);
    std::erase_if(m_sessions, [session](const QPointer<ClientSession> &s) { return !s || s == session; });
    // This runs inside the session's own signal, so deleting it at once would return into a
    // destroyed object.
    session->deleteLater();
}

void MediaServer::registerStreamCommands()
{
    // Wraps a handler so that it runs only for a session in a room and receives that room. For
    // others the command passes without a reply. The handler is copied into the wrapper, as it is
    // called long after this function has returned.
    const auto withRoom = [this](auto handler) {
        return [this, handler](ClientSession &session, const IncomingCall &call) {
            if (MeetingRoom *r = room(session))
                handler(*r, session, call);
        };
    };
    // An absent argument becomes a default value, so handlers may ask for any position without
    // checking the count.
    const auto argument = [](const IncomingCall &call, size_t i) {
        return i < call.command.arguments.size() ? call.command.arguments[i] : amf::Value();
    };

    m_calls.add(u"createStream"_s, [](ClientSession &session, const IncomingCall &call) {
        const quint32 id = session.createStream();
        if (id)
            session.reply(call, double(id));
        else
            session.fail(call, u"Too many streams."_s);
    });
    // Publishers announce and release their names before and after; nothing to do but answer.
    for (const QString &name : {u"releaseStream"_s, u"FCPublish"_s, u"FCUnpublish"_s}) {
        m_calls.add(name,
                    [](ClientSession &session, const IncomingCall &call) { session.reply(call, amf::Value::null()); });
    }
    m_calls.add(u"getStreamLength"_s, [](ClientSession &session, const IncomingCall &call) {
        session.reply(call, 0.0); // live streams have no length
    });
    // The stream may be a recorded or a live one, so both sides are told; the live part does
    // nothing for a session without a room. The stream to end is named by the argument, whereas
    // closeStream ends the one its command arrived on.
    m_calls.add(u"deleteStream"_s, [this, withRoom, argument](ClientSession &session, const IncomingCall &call) {
        m_recorded.stop(session, quint32(argument(call, 0).toNumber()));
        withRoom([argument](MeetingRoom &r, ClientSession &s, const IncomingCall &c) {
            r.relay.stop(s, quint32(argument(c, 0).toNumber()));
        })(session, call);
    });
    m_calls.add(u"closeStream"_s, [this, withRoom](ClientSession &session, const IncomingCall &call) {
        m_recorded.stop(session, call.streamId);
        withRoom([](MeetingRoom &r, ClientSession &s, const IncomingCall &c) { r.relay.stop(s, c.streamId); })(session,
                                                                                                               call);
    });
    m_calls.add(u"publish"_s, withRoom([argument](MeetingRoom &r, ClientSession &session, const IncomingCall &call) {
                    // A command on a message stream that the session does not have is passed over
                    // without a status.
                    if (!session.hasStream(call.streamId))
                        return;
                    const QString name = streamName(argument(call, 0));
                    if (name.isEmpty()) {
                        session.sendStatus(
                            call.streamId, u"NetStream.Publish.BadName"_s, u"No stream name."_s, u"error"_s);
                        return;
                    }
                    // A participant's webcam goes out under their own seat only.
                    const double id = WebcamSeats::idOf(session);
                    // A name that belongs to no seat has no owner and passes. A stream owned by 7
                    // is refused to a session whose id is 8.
                    if (const auto owner = WebcamSeats::ownerOfStream(name); owner && *owner != id) {
                        qCWarning(lcServiceRtmp) << session.peerName() << "may not publish" << name;
                        session.sendStatus(call.streamId,
                                           u"NetStream.Publish.BadName"_s,
                                           name + u" belongs to another participant."_s,
                                           u"error"_s);
                        return;
                    }
                    r.relay.publish(session, call.streamId, name);
                }));
    // Recordings clients have no room: their stream commands go to the recorded streams.
    const auto recorded = [this](ClientSession &session) -> const QString * {
        // The pointer leads into the map, so it holds only while the session's entry does. Null
        // means that the session does not play recordings.
        const auto it = m_playbackOf.find(&session);
        return it == m_playbackOf.end() ? nullptr : &it->second;
    };
    m_calls.add(u"seek"_s, [this, recorded, argument](ClientSession &session, const IncomingCall &call) {
        // From a meeting's client this is ignored without a reply, and so is pause below: live
        // streams have no position to move to.
        if (recorded(session))
            m_recorded.seek(session, call.streamId, argument(call, 0).toNumber());
    });
    m_calls.add(u"pause"_s, [this, recorded, argument](ClientSession &session, const IncomingCall &call) {
        if (recorded(session))
            m_recorded.pause(session, call.streamId, argument(call, 0).toBool(), argument(call, 1).toNumber());
    });
    m_calls.add(u"play"_s,
                [this,
                 recorded,
                 argument,
                 live = withRoom([argument](MeetingRoom &r, ClientSession &session, const IncomingCall &call) {
                     if (!session.hasStream(call.streamId))
                         return;
                     const QString name = streamName(argument(call, 0));
                     if (name.isEmpty()) {
                         session.sendStatus(
                             call.streamId, u"NetStream.Play.StreamNotFound"_s, u"No stream name."_s, u"error"_s);
                         return;
                     }
                     // The meeting's application plays live streams only, whatever the start.
                     r.relay.play(session, call.streamId, name);
                 })](ClientSession &session, const IncomingCall &call) {
                    // One command serves two kinds of client: an event key leads to the recorded
                    // streams, its absence to the live handler captured above.
                    const QString *eventKey = recorded(session);
                    if (!eventKey) {
                        live(session, call);
                        return;
                    }
                    if (!session.hasStream(call.streamId))
                        return;
                    // A missing start means 0; a given one is handed on as it is, whereas the live
                    // path does not look at it.
                    const amf::Value start = argument(call, 1);
                    m_recorded.play(session,
                                    call.streamId,
                                    *eventKey,
                                    streamName(argument(call, 0)),
                                    start.isMissing() ? 0.0 : start.toNumber());
                });
    for (const auto &entry : {std::pair{u"receiveAudio"_s, quint8(rtmp::MessageType::Audio)},
                              std::pair{u"receiveVideo"_s, quint8(rtmp::MessageType::Video)}}) {
        // Copied out, because the handler outlives the list that this loop walks.
        const quint8 type = entry.second;
        m_calls.add(entry.first,
                    withRoom([argument, type](MeetingRoom &r, ClientSession &session, const IncomingCall &call) {
                        r.relay.setReceiving(session, call.streamId, type, argument(call, 0).toBool());
                    }));
    }
}

} // namespace service
