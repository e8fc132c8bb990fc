/*
 * Turns what happens in a live room into a timed command script and a set of FLV files. The room's
 * shared objects report slot changes and messages, which become commands; its relay reports
 * streams and their media, which go into the open files. Both are stamped by the one clock in
 * now(), so commands and media line up on playback. A recording begins with a snapshot of the
 * room, is saved at intervals, and ends in stop(), after which add() ignores further commands.
 */
#include "MeetingRecorder.h"

#include "ChatServer.h"
#include "MeetingRoom.h"
#include "PollServer.h"
#include "ServiceLog.h"

#include "platform/rtmp/Protocol.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>

using namespace Qt::StringLiterals;

namespace service {
namespace {

constexpr QStringView kCallAudio = u"audio_chat";
constexpr int kAnswers = 5;

QString mainObject() { return QString::fromLatin1(MeetingRoom::kMainSharedObject); }

// Slots that say what the recording itself is doing: no part of the meeting.
bool aboutTheRecording(const QString &key) { return key == u"recordingStartPending" || key == u"isRecording"; }

// A slot's text; none for a slot that was never written.
QString textOf(const amf::Value &value) { return value.isMissing() ? QString() : value.toString(); }

bool isShareStream(const QString &name) { return name.startsWith(u"Sharing"_s) || name.startsWith(u"mp4:Sharing"_s); }

// A share's stream as a file name: without the codec's prefix and extension.
QString shareFileName(QString name)
{
    if (name.startsWith(u"mp4:"_s))
        name.remove(0, 4);
    if (name.endsWith(u".mp4"_s))
        name.chop(4);
    return name;
}

// Seat and stream names come in with the room's traffic and become part of a path. Refusing
// separators and a leading dot keeps the file inside the recording's folder: "Sharing_1" passes,
// "a/b" and "..x" do not.
bool isSafeName(const QString &name)
{
    if (name.isEmpty() || name.size() > 200 || name.startsWith(u'.'))
        return false;
    for (const QChar c : name) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_' && c != u'-' && c != u'.')
            return false;
    }
    return true;
}

} // namespace

// With commands from an earlier part the recording continues that part: its clock starts at the
// latest finite time found there, so new commands sort after the old ones. The order below
// matters, since add() needs the clock and the audio file must be open before the snapshot reports
// the published streams.
MeetingRecorder::MeetingRecorder(MeetingRoom &room, QString folder, QString sessionId,
                                 std::vector<RecordedCommand> earlier, device::Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_room(room), m_folder(std::move(folder)), m_sessionId(std::move(sessionId)),
      m_scheduler(scheduler), m_commands(std::move(earlier))
{
    QDir().mkpath(m_folder);
    double audioOrigin = -1;
    if (!m_commands.empty()) {
        // The new part follows the old end; an old call-audio segment goes on, since every
        // segment plays the one mix from its start.
        for (const RecordedCommand &c : m_commands) {
            if (std::isfinite(c.time))
                m_offset = std::max(m_offset, c.time);
        }
        // Walks back to the last call-audio command. If it is a stop, it is taken out, so that the
        // segment before it stays open; if it is a start or resume, the segment was never closed
        // and nothing needs removing. The erase invalidates the iterators, hence the break right
        // after it.
        for (auto it = m_commands.rbegin(); it != m_commands.rend(); ++it) {
            if (it->name == u"stopPremiereCallRecording") {
                m_commands.erase(std::next(it).base());
                break;
            }
            if (it->name == u"startPremiereCallRecording" || it->name == u"resumePremiereCallRecording")
                break;
        }
        // Finds where the segment left open began. With a start at 0 and a stop at 60 that was
        // just removed, the origin is 0, and new audio at 75 s is written 75 s into the file.
        for (const RecordedCommand &c : m_commands) {
            if (c.name == u"startPremiereCallRecording" || c.name == u"resumePremiereCallRecording")
                audioOrigin = c.time;
            else if (c.name == u"stopPremiereCallRecording")
                audioOrigin = -1;
        }
    }
    m_startedAt = m_scheduler.now();
    const qint64 startedWall = m_scheduler.currentDateTime().toMSecsSinceEpoch();
    // Opening the file here makes onPublished() skip the stream, so the continued segment gets no
    // second start command.
    if (audioOrigin >= 0) {
        m_callAudioOpen = true;
        startFile(kCallAudio.toString(), kCallAudio.toString(), audioOrigin);
    }
    add(u"recordingPlaybackVersion"_s, QString::number(kPlaybackVersion));
    add(u"startRecording"_s, {});
    snapshot();

    m_room.sharedObjects.setObserver([this](const SharedObjectHost::Change &change) { onChange(change); });
    LiveRelay::Tap tap;
    tap.published = [this](const QString &name) { onPublished(name); };
    tap.media = [this](const QString &name, const rtmp::Message &message) { onMedia(name, message); };
    tap.unpublished = [this](const QString &name) {
        if (isShareStream(name))
            m_files.erase(name);
    };
    m_room.relay.setTap(std::move(tap));
    m_scheduler.every(this, kSaveIntervalMs, [this] { save(); });
    save();
    qCInfo(lcService) << "recording" << m_room.app << "into" << m_folder << "from" << m_offset << "s, at" << startedWall
                      << "ms since the epoch";
}

MeetingRecorder::~MeetingRecorder() { stop(); }

// Seconds on the recording's timeline: with an offset of 60 and 2500 ms since the start, this is
// 62.5.
double MeetingRecorder::now() const { return m_offset + double(m_scheduler.now() - m_startedAt) / 1000; }

QString MeetingRecorder::scriptPath() const { return QDir(m_folder).filePath(u"commands.xml"_s); }

// Stamps the command with the time of this call, so callers must add commands in the order in
// which they are to be played.
void MeetingRecorder::add(const QString &name, const amf::Value &arguments)
{
    if (m_stopped)
        return;
    if (m_commands.size() >= kMaxCommands) {
        qCWarning(lcService) << "the recording of" << m_room.app << "is full; dropped" << name.left(100);
        return;
    }
    m_commands.push_back({now(), name, arguments, {}});
}

void MeetingRecorder::snapshot()
{
    // What a viewer who came in now would see: the meeting's slots as they stand.
    const bool sharing = m_room.mainSlot(u"PLScreenShare_on"_s).toBool();
    // A start slot that outlived its share would open a share on playback that nobody was giving,
    // so it is taken only while sharing is on; an old stop has nothing left to end.
    for (const SharedObjectHost::Slot &slot : m_room.sharedObjects.slots(mainObject())) {
        if (aboutTheRecording(slot.key) || slot.key == u"client_PLScreenShare_Stop")
            continue;
        if (slot.key == u"client_PLScreenShare_Start") {
            if (!sharing)
                continue;
            // Must be set before the published streams are visited below, because a share's file
            // counts its time from this value.
            m_lastShareStart = now();
        }
        add(slot.key, slot.value);
    }
    const amf::Value onAir = m_room.mainSlot(u"vidConfPublishing"_s);
    for (const amf::Value &record : onAir.elements())
        startSeat(record);
    const QString poll = QString::fromLatin1(PollServer::kRunningPoll);
    if (!textOf(m_room.sharedObjects.slot(poll, u"question"_s)).isEmpty()) {
        onPollSlot(u"question"_s, m_room.sharedObjects.slot(poll, u"question"_s));
        for (int n = 1; n <= kAnswers; ++n)
            onPollSlot(QString::number(n), m_room.sharedObjects.slot(poll, QString::number(n)));
    }
    // Comes after the seats, whose files startSeat() has already opened, so that only call audio
    // and shares still get a file here.
    for (const QString &name : m_room.relay.publishedNames())
        onPublished(name);
}

void MeetingRecorder::onChange(const SharedObjectHost::Change &change)
{
    using Kind = SharedObjectHost::Change::Kind;
    if (change.object == mainObject()) {
        if (change.kind == Kind::Slot)
            onMainSlot(change.key, change.value);
        else if (change.kind == Kind::Message)
            onMainMessage(change.key, change.arguments);
    } else if (change.object == QLatin1String(ChatServer::kSharedObject)) {
        if (change.kind == Kind::Message && change.key == u"message" && !change.arguments.empty())
            add(u"chatMessage"_s, change.arguments.front());
    } else if (change.object == QLatin1String(PollServer::kRunningPoll)) {
        if (change.kind == Kind::Slot)
            onPollSlot(change.key, change.value);
    } else if (change.kind == Kind::Slot && change.key == u"v" && m_seats.contains(change.object)) {
        add(u"FCAVPresence.SOVideoPlaying"_s,
            amf::Value::object(
                {{u"seat"_s, change.object}, {u"v"_s, change.value.toBool()}, {u"speaker"_s, m_seats[change.object]}}));
    }
}

// The completed status is recorded before the signal goes out, so it is in the script even if a
// receiver stops the recording at once.
void MeetingRecorder::onMainSlot(const QString &key, const amf::Value &value)
{
    if (aboutTheRecording(key))
        return;
    if (key == u"client_PLScreenShare_Start")
        m_lastShareStart = now();
    add(key, value);
    if (key == u"session_status_id" && value.toNumber() == MeetingRoom::kCompleted)
        Q_EMIT meetingCompleted();
}

void MeetingRecorder::onMainMessage(const QString &handler, const std::vector<amf::Value> &arguments)
{
    const amf::Value first = arguments.empty() ? amf::Value() : arguments.front();
    if (handler == u"vidConfStartPublish") {
        startSeat(first);
    } else if (handler == u"vidConfStopPublish") {
        // The seat's file is closed first, so the script has stopRecordingStream ahead of
        // vidConfStopPublish.
        stopSeat(first[u"seat"].toString());
        add(handler, first);
    } else {
        add(handler, first);
    }
}

// A question starts a poll, an empty one clears it, and a slot named 1 to 5 carries the votes for
// that answer: "3" with the value 7 becomes voteName 3, voteValue 7. Votes count only while the
// question is set, so resetting them after a poll was cleared leaves no commands.
void MeetingRecorder::onPollSlot(const QString &key, const amf::Value &value)
{
    const QString poll = QString::fromLatin1(PollServer::kRunningPoll);
    const bool running = !textOf(m_room.sharedObjects.slot(poll, u"question"_s)).isEmpty();
    if (key == u"question") {
        if (textOf(value).isEmpty()) {
            add(u"clearPoll"_s, {});
            return;
        }
        amf::Value answers = amf::Value::object();
        // The answers are read from the shared object rather than from the change, so they have to
        // be in place when the question is written. They are taken from index 1 on, to match the
        // vote slots.
        const amf::Value given = m_room.sharedObjects.slot(poll, u"answers"_s);
        for (int n = 1; n <= kAnswers; ++n)
            answers.set(QString::number(n), amf::Value(textOf(given.at(n))));
        add(u"createPoll"_s, amf::Value::object({{u"pollQuestion"_s, textOf(value)}, {u"pollAnswers"_s, answers}}));
        return;
    }
    bool isAnswer = false;
    const int n = key.toInt(&isAnswer);
    if (isAnswer && n >= 1 && n <= kAnswers && running)
        add(u"pollVote"_s, amf::Value::object({{u"voteName"_s, double(n)}, {u"voteValue"_s, value.toNumber()}}));
}

void MeetingRecorder::startSeat(const amf::Value &record)
{
    const QString seat = record[u"seat"].toString();
    add(u"vidConfStartPublish"_s, record);
    if (!isSafeName(seat)) {
        qCWarning(lcService) << "a webcam seat whose name cannot be a file name is not recorded:" << seat.left(100);
        return;
    }
    // A seat that publishes again without a stop has its old file closed first. This must precede
    // the next line, because stopSeat() also forgets the seat's speaker.
    stopSeat(seat);
    m_seats[seat] = record[u"speaker"].toString();
    // Takes the first free number, so neither a seat that comes back nor a continued recording
    // overwrites earlier video: with seat.1.flv and seat.2.flv present, the next is seat.3.flv.
    int count = 1;
    while (QFileInfo::exists(QDir(m_folder).filePath(u"%1.%2.flv"_s.arg(seat).arg(count))))
        ++count;
    add(u"startRecordingStream"_s,
        amf::Value::object({{u"seat"_s, seat},
                            {u"count"_s, QString::number(count)},
                            {u"v"_s, record[u"v"].toBool()},
                            {u"a"_s, record[u"a"].toBool()},
                            {u"publishCodecPrefix"_s, u""_s},
                            {u"speaker"_s, m_seats[seat]}}));
    startFile(seat, u"%1.%2"_s.arg(seat).arg(count), now(), seat);
}

void MeetingRecorder::stopSeat(const QString &seat)
{
    // Call audio and shares sit in the same map with an empty seat, and are not to be closed by a
    // message that happens to name them.
    const auto it = m_files.find(seat);
    if (it == m_files.end() || it->second.seat.isEmpty())
        return;
    const double duration = now() - it->second.origin;
    add(u"stopRecordingStream"_s,
        amf::Value::object({{u"seat"_s, seat},
                            {u"duration"_s, amf::numberToString(std::round(duration * 1000) / 1000)},
                            {u"publishCodecPrefix"_s, u""_s}}));
    m_files.erase(it);
    m_seats.erase(seat);
}

void MeetingRecorder::startFile(const QString &stream, const QString &path, double origin, const QString &seat)
{
    // The old entry goes first, so that the new file does not inherit its timestamps or held
    // messages.
    m_files.erase(stream);
    File &file = m_files[stream];
    file.origin = origin;
    file.seat = seat;
    const QString name = QDir(m_folder).filePath(path + u".flv"_s);
    if (!file.writer.open(name, stream == kCallAudio))
        qCWarning(lcService) << "cannot write the recorded stream" << name;
}

// The call-audio file stays open when its stream is unpublished, so a return of the stream goes on
// in the same file without a new start command. A share's file is dropped on unpublish and opened
// anew here.
void MeetingRecorder::onPublished(const QString &stream)
{
    if (m_files.contains(stream))
        return;
    if (stream == kCallAudio) {
        if (!m_callAudioOpen) {
            m_callAudioOpen = true;
            add(u"startPremiereCallRecording"_s, {});
            startFile(stream, stream, now());
        }
    } else if (isShareStream(stream) && isSafeName(shareFileName(stream))) {
        startFile(stream, shareFileName(stream), m_lastShareStart >= 0 ? m_lastShareStart : now());
    }
}

void MeetingRecorder::onMedia(const QString &stream, const rtmp::Message &message)
{
    if (message.type != rtmp::MessageType::Audio && message.type != rtmp::MessageType::Video)
        return;
    const auto it = m_files.find(stream);
    if (it != m_files.end())
        it->second.take(message, now(), m_room.relay.configs(stream));
}

// Places a stream's own timestamps on the recording's timeline. Network delay can only make a
// message late, so within the first kAnchorWindow seconds the earliest implied start wins. If the
// first message arrives at 10.00 and one stamped 40 ms later arrives at 10.01, the start moves to
// 9.97. Messages are held until then, because their file times depend on it.
void MeetingRecorder::File::take(const rtmp::Message &message, double at, const std::vector<rtmp::Message> &configs)
{
    if (!started) {
        started = true;
        firstTimestamp = message.timestamp;
        firstAt = at;
        start = at;
        // Joined mid-stream: what a decoder needs first.
        for (const rtmp::Message &config : configs) {
            if (config.type != message.type || config.payload != message.payload) {
                held.push_back(config);
                held.back().timestamp = firstTimestamp;
            }
        }
    }
    // The unsigned difference survives a wrap of the 32-bit timestamp: from 0xFFFFFFF0 to 0x10 it
    // is 32. A difference in the upper half means a message older than the first, which says
    // nothing about the start.
    const quint32 since = message.timestamp - firstTimestamp;
    if (!anchored && since < 0x80000000u)
        start = std::min(start, at - double(since) / 1000);
    held.push_back(message);
    if (anchored || at - firstAt >= kAnchorWindow)
        release();
}

void MeetingRecorder::File::release()
{
    // From here on the start is fixed and take() writes each message as it comes. A release before
    // anything has arrived leaves the file unanchored.
    anchored = anchored || started;
    for (const rtmp::Message &message : held)
        writer.write(quint8(message.type), fileTime(message.timestamp), message.payload);
    held.clear();
}

// Milliseconds since the file's origin: with origin 20 and start 23.5, a message 40 ms after the
// first lands at 3540. A start before the origin counts as 0, and so does the distance of a
// message older than the first.
quint32 MeetingRecorder::File::fileTime(quint32 timestamp) const
{
    const quint32 since = timestamp - firstTimestamp;
    const double base = std::max(0.0, (start - origin) * 1000);
    return quint32(std::llround(base)) + (since < 0x80000000u ? since : 0);
}

void MeetingRecorder::save()
{
    // The whole script is rewritten each time, and QSaveFile replaces the old one only on commit,
    // so a failed save leaves the last complete script in place.
    QSaveFile out(scriptPath());
    if (!out.open(QIODevice::WriteOnly) || out.write(script::write(m_room.eventKey, m_sessionId, m_commands)) < 0 ||
        !out.commit())
        qCWarning(lcService) << "cannot write the command script" << scriptPath() << out.errorString();
}

// Runs once; the destructor calls it too, so the room must still exist when a running recorder is
// destroyed. The hooks are removed first so that nothing arrives during the closing, and m_stopped
// is set last, since add() would otherwise drop the closing commands.
void MeetingRecorder::stop()
{
    if (m_stopped)
        return;
    m_room.sharedObjects.setObserver({});
    m_room.relay.setTap({});
    // The names are copied because stopSeat() erases from m_seats.
    std::vector<QString> seats;
    for (const auto &[seat, speaker] : m_seats)
        seats.push_back(seat);
    for (const QString &seat : seats)
        stopSeat(seat);
    if (m_callAudioOpen)
        add(u"stopPremiereCallRecording"_s, {});
    add(u"endRecording"_s, {});
    m_files.clear();
    m_stopped = true;
    save();
    qCInfo(lcService) << "the recording of" << m_room.app << "ends at" << now() << "s with" << m_commands.size()
                      << "commands";
}

} // namespace service
