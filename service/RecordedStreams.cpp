/*
 * Paces the tags of stored FLV files out to RTMP sessions, with one player for each pair of
 * session and stream id. play() turns a name into a file, announces the stream and starts a
 * repeating timer; each tick() sends the tags that are due, and finish() reports the end. seek()
 * and an unpause keep the same player and move it through startAt(), which resets both position
 * and clock. A new play(), stop() and drop() retire the player, whose deletion is left to the
 * event loop.
 */
#include "RecordedStreams.h"

#include "ClientSession.h"
#include "FlvFile.h"
#include "ServiceLog.h"

#include "platform/rtmp/Protocol.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

namespace service {

// The pacing timer is tied to the player and dies with it.
struct RecordedStreams::Player : QObject
{
    // Set by retire(). The timer can still fire between that and the deletion, and tick() must
    // then send nothing.
    bool stopped = false;
    // Reads as null once the session is destroyed, which turns tick() into a no-op until the
    // player is dropped.
    QPointer<ClientSession> session;
    quint32 streamId = 0;
    QString name;
    std::unique_ptr<FlvIndex> file;
    // Index into file->tags() of the next tag to send; it equals the size once all are sent.
    size_t next = 0;
    quint32 clockFrom = 0; // the stream time at clockAt
    // Scheduler time. With clockFrom 5000 and clockAt 200000, a tick at 200300 puts the stream at
    // 5300 ms.
    qint64 clockAt = 0;
    bool paused = false;
    // Keeps the end messages from being repeated on each tick; startAt() clears it, so a seek can
    // revive a finished stream.
    bool ended = false;
    device::Scheduler::TimerId timer = 0;
};

namespace {

// One path segment of 1 to 200 characters. It cannot begin with a dot, so "." and ".." do not
// match, and neither does an empty segment.
bool safeSegment(QStringView segment)
{
    static const QRegularExpression allowed(u"^[A-Za-z0-9_][A-Za-z0-9_.\\-]{0,199}$"_s);
    return allowed.match(segment).hasMatch();
}

} // namespace

RecordedStreams::RecordedStreams(device::Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_scheduler(scheduler)
{}

RecordedStreams::~RecordedStreams() = default;

QString RecordedStreams::fileFor(const QString &eventKey, const QString &name) const
{
    // QDir takes an empty path as the current directory, so an unset root has to stop here.
    if (m_root.isEmpty() || !safeSegment(eventKey))
        return {};
    QString path = name;
    for (const QString &prefix : {u"mp4:"_s, u"flv:"_s}) {
        if (path.startsWith(prefix))
            path.remove(0, prefix.size());
    }
    // The endings are tried once each in this order: "S/a.mp4.flv" becomes "S/a", but
    // "S/a.flv.mp4" becomes "S/a.flv" and is looked up as "S/a.flv.flv".
    for (const QString &suffix : {u".flv"_s, u".mp4"_s}) {
        if (path.endsWith(suffix))
            path.chop(suffix.size());
    }
    // Empty parts are kept by the split, so an empty name, a leading slash or "a//b" fails the
    // segment check below.
    const QStringList segments = path.split(u'/');
    if (segments.size() > 4)
        return {};
    for (const QString &segment : segments) {
        if (!safeSegment(segment))
            return {};
    }
    const QString folder = QDir(m_root).filePath(eventKey);
    const QString file = QDir(folder).filePath(path + u".flv"_s);
    // Links inside the folder must not lead out of it either.
    const QString real = QFileInfo(file).canonicalFilePath();
    const QString base = QFileInfo(m_root).canonicalFilePath();
    // The canonical path of a file that does not exist is empty, so a missing recording ends here
    // too. The added slash keeps a root of /data/rec from matching /data/rec2/x.flv.
    if (real.isEmpty() || base.isEmpty() || !real.startsWith(base + u'/'))
        return {};
    return real;
}

void RecordedStreams::play(ClientSession &session, quint32 streamId, const QString &eventKey, const QString &name,
                           double startMs)
{
    // A stream id has one player at most. The old one goes before the lookup, so a name that is
    // not found still ends what was playing.
    stop(session, streamId);
    const QString path = fileFor(eventKey, name);
    QString error;
    std::unique_ptr<FlvIndex> file = path.isEmpty() ? nullptr : FlvIndex::open(path, &error);
    if (!file) {
        qCInfo(lcServiceRtmp) << session.peerName() << "asked for the recorded stream" << name.left(200) << "of"
                              << eventKey.left(100) << ", which is not here" << error;
        session.sendStatus(streamId, u"NetStream.Play.StreamNotFound"_s, u"No such recorded stream."_s, u"error"_s);
        return;
    }
    auto made = std::make_unique<Player>();
    Player &player = *made;
    player.session = &session;
    player.streamId = streamId;
    player.name = name;
    player.file = std::move(file);
    // The map takes over the pointer, not the object, so the reference taken above stays valid.
    m_players[{&session, streamId}] = std::move(made);

    qCInfo(lcServiceRtmp) << session.peerName() << "plays the recorded" << name << "from" << startMs << "ms";
    session.sendUserControl(rtmp::UserControl::StreamBegin, streamId);
    session.sendStatus(streamId, u"NetStream.Play.Reset"_s, u"Playing and resetting "_s + name);
    session.sendStatus(streamId, u"NetStream.Play.Start"_s, u"Started playing "_s + name);
    session.sendUserControl(rtmp::UserControl::StreamIsRecorded, streamId);
    session.send(rtmp::encodeData({u"|RtmpSampleAccess"_s, {true, true}}, rtmp::ValueEncoding::Amf0, streamId));
    // The index counts in milliseconds and the metadata in seconds: 90500 becomes 90.5.
    amf::Value meta = amf::Value::object({{u"duration"_s, double(player.file->duration()) / 1000}});
    if (player.file->hasVideo())
        meta.set(u"hasVideo"_s, true);
    if (player.file->hasAudio())
        meta.set(u"hasAudio"_s, true);
    session.send(rtmp::encodeData({u"onMetaData"_s, {meta}}, rtmp::ValueEncoding::Amf0, streamId));

    // Negative starts (live, else recorded) play a recording from its beginning.
    startAt(player, std::isfinite(startMs) && startMs > 0 ? quint32(std::min(startMs, 4e9)) : 0);
    // The first tick is run by hand, so that media does not wait for the timer's first turn.
    player.timer = m_scheduler.every(&player, kTickMs, [this, &player] { tick(player); });
    tick(player);
}

// Moves the player to a stream time and restarts its clock there. Any tags the index places before
// that time are already due, so the next tick sends them without pacing.
void RecordedStreams::startAt(Player &player, quint32 ms)
{
    FlvIndex &file = *player.file;
    player.next = file.startFor(ms);
    player.clockFrom = ms;
    player.clockAt = m_scheduler.now();
    player.ended = false;
    // A decoder needs the codec configurations before the first picture.
    const quint32 at = player.next < file.tags().size() ? file.tags()[player.next].timestamp : ms;
    // The configurations carry the time of the first tag to follow, not their own: when play
    // resumes at a tag of 12000 ms they go out as 12000, so the timestamps do not jump back.
    for (const size_t i : file.configsBefore(player.next)) {
        rtmp::Message message;
        message.type = file.tags()[i].type;
        message.streamId = player.streamId;
        message.timestamp = at;
        message.payload = file.payload(file.tags()[i]);
        player.session->send(message);
    }
}

void RecordedStreams::tick(Player &player)
{
    if (player.stopped || !player.session)
        return;
    if (player.paused || player.ended)
        return;
    FlvIndex &file = *player.file;
    // Worked out in 64 bits, as clockFrom can be near the top of 32. From 10000, 40 ms later, the
    // clock is 10040 and tags up to 11040 are sent.
    const qint64 clock = qint64(player.clockFrom) + (m_scheduler.now() - player.clockAt);
    int sent = 0;
    // At most 512 tags go out in one tick; the rest of a burst follows on later ticks, so one
    // player does not hold up the event loop.
    while (player.next < file.tags().size() && sent < 512) {
        const FlvTagEntry &tag = file.tags()[player.next];
        if (qint64(tag.timestamp) > clock + kLeadMs)
            break;
        ++player.next;
        rtmp::Message message;
        message.type = tag.type;
        message.streamId = player.streamId;
        message.timestamp = tag.timestamp;
        message.payload = file.payload(tag);
        player.session->send(message);
        ++sent;
    }
    // The last tags leave up to kLeadMs early, so the end waits for the clock: a 60000 ms file may
    // be fully sent at 59000 but finishes at 60000.
    if (player.next >= file.tags().size() && clock >= qint64(file.duration()))
        finish(player);
}

void RecordedStreams::finish(Player &player)
{
    // The player and its timer stay in place, idle, so that a later seek or unpause can start it
    // again.
    player.ended = true;
    ClientSession &session = *player.session;
    session.sendUserControl(rtmp::UserControl::StreamEof, player.streamId);
    const amf::Value complete = amf::Value::object({{u"level"_s, u"status"_s},
                                                    {u"code"_s, u"NetStream.Play.Complete"_s},
                                                    {u"duration"_s, double(player.file->duration()) / 1000}});
    session.send(rtmp::encodeData({u"onPlayStatus"_s, {complete}}, rtmp::ValueEncoding::Amf0, player.streamId));
    session.sendStatus(player.streamId, u"NetStream.Play.Stop"_s, u"Stopped playing "_s + player.name);
}

void RecordedStreams::seek(ClientSession &session, quint32 streamId, double ms)
{
    const auto it = m_players.find({&session, streamId});
    if (it == m_players.end())
        return;
    Player &player = *it->second;
    // A bad time changes nothing: the stream plays on from where it was.
    if (!std::isfinite(ms) || ms < 0) {
        session.sendStatus(streamId, u"NetStream.Seek.Failed"_s, u"Not a time."_s, u"error"_s);
        return;
    }
    session.sendUserControl(rtmp::UserControl::StreamEof, streamId);
    session.sendStatus(streamId, u"NetStream.Seek.Notify"_s, u"Seeking %1 ms."_s.arg(ms));
    session.sendUserControl(rtmp::UserControl::StreamBegin, streamId);
    // 4e9 lies below the 32-bit limit of 4294967295, so the conversion cannot overflow. A paused
    // player is moved too, but tick() sends no media until it is unpaused.
    startAt(player, quint32(std::min(ms, 4e9)));
    tick(player);
}

void RecordedStreams::pause(ClientSession &session, quint32 streamId, bool paused, double ms)
{
    const auto it = m_players.find({&session, streamId});
    if (it == m_players.end())
        return;
    Player &player = *it->second;
    if (paused) {
        // The time given is not used when pausing. The clock needs no freezing either, since the
        // unpause sets it anew.
        player.paused = true;
        session.sendUserControl(rtmp::UserControl::StreamEof, streamId);
        session.sendStatus(streamId, u"NetStream.Pause.Notify"_s, u"Paused."_s);
        return;
    }
    player.paused = false;
    session.sendUserControl(rtmp::UserControl::StreamBegin, streamId);
    session.sendStatus(streamId, u"NetStream.Unpause.Notify"_s, u"Unpaused."_s);
    // Play goes on from the time given, which a client may have moved while paused.
    startAt(player, std::isfinite(ms) && ms > 0 ? quint32(std::min(ms, 4e9)) : 0);
    tick(player);
}

void RecordedStreams::stop(ClientSession &session, quint32 streamId)
{
    const auto it = m_players.find({&session, streamId});
    if (it == m_players.end())
        return;
    retire(std::move(it->second));
    m_players.erase(it);
}

// Keys hold the bare address of the session, so its entries must go with it, or a later session at
// the same address would find them.
void RecordedStreams::drop(const ClientSession &session)
{
    for (auto it = m_players.begin(); it != m_players.end();) {
        if (it->first.first == &session) {
            retire(std::move(it->second));
            it = m_players.erase(it);
        } else {
            ++it;
        }
    }
}

void RecordedStreams::retire(std::unique_ptr<Player> player)
{
    // It may be in its own tick: it goes once the event loop is back.
    player->stopped = true;
    // Ownership passes to the event loop here; nothing may use the player after this apart from a
    // tick still on the stack.
    player.release()->deleteLater();
}

} // namespace service
