/*
 * Takes each meeting from idle through a short start-up to recording and back, and serves the
 * stored scripts over HTTP. start() notes the room in m_starting and sets a timer; begin() then
 * replaces that entry with a recorder in m_recorders, and stop() undoes whichever of the two it
 * finds. Clients follow along through two slots of the meeting, and connected sessions are also
 * called directly when a recording starts or stops.
 */
#include "Recordings.h"

#include "CommandScript.h"
#include "DemoRecording.h"
#include "MediaServer.h"
#include "MeetingRecorder.h"
#include "ServiceLog.h"

#include <QDir>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using Http = QHttpServerResponse::StatusCode;

namespace service {
namespace {

// 1 to 128 letters, digits, underscores and hyphens, not starting with a hyphen. Dots and slashes
// do not match, so a name cannot climb out of its parent folder.
bool isFolderName(const QString &text)
{
    static const QRegularExpression allowed(u"^[A-Za-z0-9_][A-Za-z0-9_\\-]{0,127}$"_s);
    return allowed.match(text).hasMatch();
}

// The second part of the application path: "app/123" gives "123". Without a slash the result is
// empty, which folderOf() turns down.
QString sessionIdOf(const MeetingRoom &room) { return room.app.section(u'/', 1, 1); }

} // namespace

Recordings::Recordings(MediaServer &server, device::Scheduler &scheduler, QString root, QObject *parent)
    : QObject(parent), m_server(server), m_scheduler(scheduler), m_root(std::move(root))
{
    if (!m_root.isEmpty()) {
        // The directory has to exist before its canonical path is asked for, as that is empty for
        // a missing one. If it cannot be made, the root ends up empty and recording is refused as
        // if none were set.
        QDir().mkpath(m_root);
        m_root = QDir(m_root).canonicalPath();
    }
    server.registry().add(u"client_getRecordingStatus"_s,
                          [this](ClientSession &session, const IncomingCall &call) { status(session, call); });
    server.registry().add(u"client_RecordSession"_s,
                          [this](ClientSession &session, const IncomingCall &call) { record(session, call); });
    server.registry().add(u"client_StopRecordingSession"_s,
                          [this](ClientSession &session, const IncomingCall &call) { stopCall(session, call); });
}

Recordings::~Recordings()
{
    // Whatever is still recording keeps what it has.
    m_recorders.clear();
}

QString Recordings::folderOf(const QString &eventKey, const QString &sessionId) const
{
    if (m_root.isEmpty() || !isFolderName(eventKey) || !isFolderName(sessionId))
        return {};
    return QDir(m_root).filePath(eventKey + u'/' + sessionId);
}

bool Recordings::hasRecording(const QString &eventKey, const QString &sessionId) const
{
    const QString folder = folderOf(eventKey, sessionId);
    // The command script alone decides; a folder holding only streams does not count as a
    // recording.
    return !folder.isEmpty() && QFile::exists(QDir(folder).filePath(u"commands.xml"_s));
}

void Recordings::status(ClientSession &session, const IncomingCall &call)
{
    MeetingRoom *room = m_server.room(session);
    if (!room) {
        session.fail(call, u"Not in a meeting."_s);
        return;
    }
    // After the leading 0 come whether a recording is stored and whether one is running now.
    // During the start-up wait the last is still false.
    session.reply(call,
                  amf::Value::array({amf::Value(0),
                                     amf::Value(hasRecording(room->eventKey, sessionIdOf(*room))),
                                     amf::Value(isRecording(*room))}));
}

void Recordings::record(ClientSession &session, const IncomingCall &call)
{
    MeetingRoom *room = m_server.room(session);
    if (!room || !session.isPresenter()) {
        qCInfo(lcService) << session.identity().screenName << "may not record the meeting";
        session.fail(call, u"Only a presenter can record the meeting."_s);
        return;
    }
    // Without an argument the meeting is appended to its earlier recording, not recorded over.
    const bool overwrite = !call.command.arguments.empty() && call.command.arguments.front().toBool();
    // True means the start was accepted; the recorder itself is made kStartUpMs later.
    session.reply(call, amf::Value(start(*room, overwrite)));
}

void Recordings::stopCall(ClientSession &session, const IncomingCall &call)
{
    MeetingRoom *room = m_server.room(session);
    if (!room || !session.isPresenter()) {
        qCInfo(lcService) << session.identity().screenName << "may not stop the recording";
        session.fail(call, u"Only a presenter can stop the recording."_s);
        return;
    }
    // Stopping a meeting that is not being recorded does nothing and is still answered with true.
    stop(*room);
    session.reply(call, amf::Value(true));
}

bool Recordings::start(MeetingRoom &room, bool overwrite)
{
    // A room may be in one of the two maps, never both, so a second start during the wait is
    // refused as well.
    if (isRecording(room) || m_starting.contains(&room))
        return false;
    if (folderOf(room.eventKey, sessionIdOf(room)).isEmpty()) {
        qCWarning(lcService) << "no recordings directory, or a meeting that cannot be a folder:" << room.app;
        return false;
    }
    // The server takes a moment to start; meanwhile the presenters' dialogs say so.
    m_starting[&room] = overwrite;
    room.setMainSlot(u"recordingStartPending"_s, true);
    MeetingRoom *target = &room;
    m_scheduler.after(this, kStartUpMs, [this, target] {
        // A stop() during the wait removes the entry, and a timer that finds none does nothing.
        const auto it = m_starting.find(target);
        if (it == m_starting.end())
            return;
        const bool overwriting = it->second;
        m_starting.erase(it);
        begin(*target, overwriting);
    });
    return true;
}

// Relies on start() having found a usable folder: QDir takes an empty path as the current
// directory, which an overwrite would then delete.
void Recordings::begin(MeetingRoom &room, bool overwrite)
{
    const QString sessionId = sessionIdOf(room);
    const QString folder = folderOf(room.eventKey, sessionId);
    std::vector<RecordedCommand> earlier;
    // Once somebody records over it, the service's own demo recording is theirs.
    QFile::remove(QDir(folder).filePath(QLatin1String(demo::kMarker)));
    if (overwrite) {
        // Takes the whole folder, streams included, and leaves the list of earlier commands empty.
        QDir(folder).removeRecursively();
    } else if (QFile file(QDir(folder).filePath(u"commands.xml"_s)); file.open(QIODevice::ReadOnly)) {
        QString error;
        // One byte more than the limit is read, so that a file that is too long arrives longer
        // than kMaxBytes instead of being cut to a size that fits.
        if (auto read = script::read(file.read(script::kMaxBytes + 1), &error))
            earlier = std::move(*read);
        else
            qCWarning(lcService) << "the recording of" << room.app << "cannot be appended to:" << error
                                 << "- it starts afresh";
    }
    auto recorder = std::make_unique<MeetingRecorder>(room, folder, sessionId, std::move(earlier), m_scheduler);
    MeetingRoom *target = &room;
    // stop() destroys the recorder, which is the object emitting this signal. The zero delay lets
    // the signal return first.
    connect(recorder.get(), &MeetingRecorder::meetingCompleted, this, [this, target] {
        m_scheduler.after(this, 0, [this, target] { stop(*target); });
    });
    // Stored before the announcement, so that a status call made in answer to it already finds the
    // meeting recording.
    m_recorders[&room] = std::move(recorder);
    announce(room, true);
}

void Recordings::stop(MeetingRoom &room)
{
    // Still starting: there is no recorder to stop and no start was announced, so only the pending
    // slot is taken back.
    if (m_starting.erase(&room)) {
        room.setMainSlot(u"recordingStartPending"_s, false);
        return;
    }
    const auto it = m_recorders.find(&room);
    if (it == m_recorders.end())
        return;
    // The recorder is stopped and gone before clients are told, so isRecording() is already false
    // by then.
    it->second->stop();
    m_recorders.erase(it);
    announce(room, false);
}

void Recordings::announce(MeetingRoom &room, bool recording)
{
    // Set before the pending slot is cleared, so that on a start there is no moment when both are
    // false.
    room.setMainSlot(u"isRecording"_s, recording);
    room.setMainSlot(u"recordingStartPending"_s, false);
    // The recorder instance tells its host; other clients let it pass.
    for (const QPointer<ClientSession> &session : room.sessions) {
        if (!session || session->state() != ClientSession::State::Connected)
            continue;
        if (recording)
            session->call(u"onRecordingStart"_s, {amf::Value(true)});
        else
            session->call(u"onRecordingStop"_s, {});
    }
}

void Recordings::addRoutes(QHttpServer &server)
{
    server.route(
        u"/streams/<arg>/<arg>/<arg>"_s,
        QHttpServerRequest::Method::Get,
        [this](const QString &eventKey, const QString &sessionId, const QString &name, const QHttpServerRequest &) {
            const QString folder = folderOf(eventKey, sessionId);
            // The two scripts and the demo's slides are served here; the streams go over RTMP.
            if (folder.isEmpty() || (name != u"commands.xml" && name != u"CustomCommands.xml" && name != u"slides.swf"))
                return QHttpServerResponse("text/plain"_ba, "not found"_ba, Http::NotFound);
            // Just the three exact names get this far, so the name adds no path of its own to the
            // folder.
            QFile file(QDir(folder).filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                return QHttpServerResponse("text/plain"_ba, "not found"_ba, Http::NotFound);
            return QHttpServerResponse(name.endsWith(u".swf"_s) ? "application/x-shockwave-flash"_ba : "text/xml"_ba,
                                       file.readAll());
        });
}

} // namespace service
