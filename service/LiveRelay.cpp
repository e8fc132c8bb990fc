/*
 * Passes each publisher's messages on to the players of its named stream and remembers enough for
 * those who come late. Publishing and playing both create a name's entry on demand, and it is
 * erased once it has neither publisher nor players. Incoming media finds its stream by session and
 * message stream id, updates what is kept, goes to the tap and is then copied to the players who
 * take that type. What is kept is replayed to a starting player, and cleared when the publisher
 * goes, since the next one may use other codecs.
 */
#include "LiveRelay.h"

#include "ClientSession.h"
#include "ServiceLog.h"

#include "platform/rtmp/Protocol.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace service {
namespace {

constexpr quint8 kSoundFormatAac = 10;
constexpr quint8 kVideoCodecAvc = 7;
constexpr quint8 kVideoCodecHevc = 12;

bool isAudioConfig(const QByteArray &p) { return p.size() >= 2 && (quint8(p[0]) >> 4) == kSoundFormatAac && p[1] == 0; }

// The second byte tells a configuration for these two codecs only; with others it may already be
// picture data, so they are never taken for one. A payload starting 17 00 is a configuration, 17
// 01 is not.
bool isVideoConfig(const QByteArray &p)
{
    const quint8 codec = p.isEmpty() ? 0 : quint8(p[0]) & 0x0f;
    return p.size() >= 2 && (codec == kVideoCodecAvc || codec == kVideoCodecHevc) && p[1] == 0;
}

// Frame type 1 in the tag's first byte.
bool isKeyFrame(const QByteArray &p) { return !p.isEmpty() && (quint8(p[0]) >> 4) == 1; }

} // namespace

// One session may publish several names, each on its own message stream, so both parts have to
// match. The pointer holds until the entry is erased, as a std::map does not move its elements.
LiveRelay::Stream *LiveRelay::publishedBy(const ClientSession &session, quint32 streamId, QString *name)
{
    for (auto &[key, stream] : m_streams) {
        if (stream.publisher == &session && stream.publisherStream == streamId) {
            if (name)
                *name = key;
            return &stream;
        }
    }
    return nullptr;
}

bool LiveRelay::publish(ClientSession &session, quint32 streamId, const QString &name)
{
    auto it = m_streams.find(name);
    // The limit concerns new entries only: with 256 names in the map, one that players already
    // wait for can still be published.
    if (it == m_streams.end() && m_streams.size() >= size_t(kMaxStreams)) {
        session.sendStatus(streamId, u"NetStream.Publish.BadName"_s, u"Too many streams."_s, u"error"_s);
        return false;
    }
    // This may create the entry, but a new one has no publisher, so the refusal below cannot leave
    // an empty entry behind. Publishing again from the same message stream passes; the same
    // session on another message stream is refused.
    Stream &stream = m_streams[name];
    if (stream.publisher && (stream.publisher != &session || stream.publisherStream != streamId)) {
        session.sendStatus(streamId, u"NetStream.Publish.BadName"_s, name + u" is already published."_s, u"error"_s);
        return false;
    }
    stream.publisher = &session;
    stream.publisherStream = streamId;
    qCInfo(lcServiceRtmp) << session.peerName() << "publishes" << name;
    session.sendUserControl(rtmp::UserControl::StreamBegin, streamId);
    session.sendStatus(streamId, u"NetStream.Publish.Start"_s, name + u" is now published."_s);
    if (m_tap.published)
        m_tap.published(name);
    for (const Player &player : stream.players) {
        if (player.session)
            player.session->sendStatus(
                player.streamId, u"NetStream.Play.PublishNotify"_s, name + u" is now published."_s);
    }
    return true;
}

void LiveRelay::play(ClientSession &session, quint32 streamId, const QString &name)
{
    auto it = m_streams.find(name);
    if (it == m_streams.end() && m_streams.size() >= size_t(kMaxStreams)) {
        session.sendStatus(streamId, u"NetStream.Play.Failed"_s, u"Too many streams."_s, u"error"_s);
        return;
    }
    // A second play on the same message stream replaces the first.
    stop(session, streamId);
    // Looked up only after the stop, which erases the entry if this session was its last user; the
    // iterator from above may no longer be valid.
    Stream &stream = m_streams[name];
    stream.players.push_back({&session, streamId});
    qCInfo(lcServiceRtmp) << session.peerName() << "plays" << name << (stream.publisher ? "" : "(not yet published)");
    startPlayer(stream, stream.players.back());
}

void LiveRelay::startPlayer(const Stream &stream, const Player &player) const
{
    ClientSession &session = *player.session;
    session.sendUserControl(rtmp::UserControl::StreamBegin, player.streamId);
    session.sendStatus(player.streamId, u"NetStream.Play.Reset"_s, u"Playing and resetting."_s);
    session.sendStatus(player.streamId, u"NetStream.Play.Start"_s, u"Started playing."_s);
    session.send(rtmp::encodeData({u"|RtmpSampleAccess"_s, {true, true}}, rtmp::ValueEncoding::Amf0, player.streamId));
    // The configuration comes just before the kept pictures, so that time never runs backwards.
    const quint32 start = stream.sinceKeyFrame.empty() ? stream.lastTimestamp : stream.sinceKeyFrame.front().timestamp;
    // With kept pictures from 4000 on and the stream now at 9000, all three are stamped 4000.
    // Without kept pictures they take the newest time seen.
    for (const auto &cached : {stream.metadata, stream.videoConfig, stream.audioConfig}) {
        if (!cached)
            continue;
        rtmp::Message message = *cached;
        message.timestamp = start;
        forward(player, message);
    }
    if (player.video) {
        for (const rtmp::Message &picture : stream.sinceKeyFrame)
            forward(player, picture);
    }
}

// Keeps an unbroken run from a key frame, or nothing. Going over the limit empties the run, and
// the empty run then turns away every picture up to the next key frame, because a run with a gap
// could not be decoded. With exactly 4 MiB kept, one more byte is enough for that.
void LiveRelay::keepVideo(Stream &stream, const rtmp::Message &message)
{
    if (isKeyFrame(message.payload)) {
        stream.sinceKeyFrame.clear();
        stream.keptBytes = 0;
    } else if (stream.sinceKeyFrame.empty()) {
        return; // nothing to build on before the next key frame
    }
    stream.keptBytes += message.payload.size();
    if (stream.keptBytes > kMaxKeptVideoBytes) {
        stream.sinceKeyFrame.clear();
        stream.keptBytes = 0;
        return;
    }
    stream.sinceKeyFrame.push_back(message);
}

void LiveRelay::stop(ClientSession &session, quint32 streamId)
{
    QString name;
    if (Stream *stream = publishedBy(session, streamId, &name)) {
        session.sendStatus(streamId, u"NetStream.Unpublish.Success"_s, name + u" is now unpublished."_s);
        unpublish(name, *stream);
    }
    // The names are collected first because dropIfUnused erases from the map, which must not
    // happen while the loop walks it.
    std::vector<QString> touched;
    for (auto &[key, stream] : m_streams) {
        const auto removed = std::erase_if(stream.players, [&](const Player &p) {
            return !p.session || (p.session == &session && p.streamId == streamId);
        });
        if (removed)
            touched.push_back(key);
    }
    for (const QString &key : touched)
        dropIfUnused(key);
    // A stream that lost its publisher but no player is not among the touched ones. Checking a
    // name twice does no harm, as an erased one is simply not found.
    if (!name.isEmpty())
        dropIfUnused(name);
}

void LiveRelay::drop(ClientSession &session)
{
    std::vector<QString> names;
    for (auto &[key, stream] : m_streams) {
        // Unlike in stop, the publisher is sent no status, since its connection has gone.
        if (stream.publisher == &session)
            unpublish(key, stream);
        std::erase_if(stream.players, [&](const Player &p) { return !p.session || p.session == &session; });
        // Every name is noted, because players whose session has vanished may have been removed
        // from any of the streams.
        names.push_back(key);
    }
    for (const QString &key : names)
        dropIfUnused(key);
}

// The players stay listed, so they hear the next publisher of the name. The entry itself must not
// be erased here: drop calls this from inside its loop over the map and passes the map's own key
// as the name. The callers clean up afterwards.
void LiveRelay::unpublish(const QString &name, Stream &stream)
{
    qCInfo(lcServiceRtmp) << name << "is no longer published";
    if (m_tap.unpublished)
        m_tap.unpublished(name);
    stream.publisher = nullptr;
    stream.publisherStream = 0;
    stream.metadata.reset();
    stream.audioConfig.reset();
    stream.videoConfig.reset();
    stream.sinceKeyFrame.clear();
    stream.keptBytes = 0;
    for (const Player &player : stream.players) {
        if (!player.session)
            continue;
        player.session->sendUserControl(rtmp::UserControl::StreamEof, player.streamId);
        player.session->sendStatus(
            player.streamId, u"NetStream.Play.UnpublishNotify"_s, name + u" is now unpublished."_s);
    }
}

void LiveRelay::dropIfUnused(const QString &name)
{
    const auto it = m_streams.find(name);
    if (it != m_streams.end() && !it->second.publisher && it->second.players.empty())
        m_streams.erase(it);
}

void LiveRelay::setReceiving(ClientSession &session, quint32 streamId, quint8 messageType, bool receive)
{
    for (auto &[key, stream] : m_streams) {
        for (Player &player : stream.players) {
            if (player.session != &session || player.streamId != streamId)
                continue;
            (messageType == rtmp::MessageType::Audio ? player.audio : player.video) = receive;
            // Video resumes with what a decoder needs first.
            if (receive && messageType == rtmp::MessageType::Video && stream.videoConfig) {
                rtmp::Message config = *stream.videoConfig;
                // The configuration's own time may lie far back, and sending it would make the
                // player's time jump backwards. Only the configuration is sent again, not the kept
                // pictures.
                config.timestamp = stream.lastTimestamp;
                forward(player, config);
            }
        }
    }
}

void LiveRelay::media(ClientSession &session, const rtmp::Message &incoming)
{
    QString name;
    Stream *stream = publishedBy(session, incoming.streamId, &name);
    if (!stream)
        return; // media on a stream that does not publish
    // A copy, because a data message may be rewritten before it goes out.
    rtmp::Message message = incoming;
    stream->lastTimestamp = message.timestamp;

    if (message.type == rtmp::MessageType::Data || message.type == rtmp::MessageType::DataAmf3) {
        // Data that cannot be decoded ends here: neither the tap nor the players get it.
        auto data = rtmp::decodeData(message);
        if (!data)
            return;
        // "@setDataFrame" asks the server to keep the frame for players: they hear it without the prefix.
        if (data->name == u"@setDataFrame" && !data->arguments.empty()) {
            // "@setDataFrame" with the arguments "onMetaData" and an object becomes "onMetaData"
            // with the object alone. The check below sees the new name and so keeps the message
            // for late players.
            data->name = data->arguments.front().toString();
            data->arguments.erase(data->arguments.begin());
            message = rtmp::encodeData(*data, rtmp::ValueEncoding::Amf0, message.streamId, message.timestamp);
        } else if (data->name == u"@clearDataFrame") {
            stream->metadata.reset();
            return;
        }
        if (data->name == u"onMetaData")
            stream->metadata = message;
    } else if (message.type == rtmp::MessageType::Audio && isAudioConfig(message.payload)) {
        stream->audioConfig = message;
    } else if (message.type == rtmp::MessageType::Video && isVideoConfig(message.payload)) {
        // Tested before the plain video case, so that a configuration marked as a key frame does
        // not empty the run of kept pictures.
        stream->videoConfig = message;
    } else if (message.type == rtmp::MessageType::Video) {
        keepVideo(*stream, message);
    }

    // The tap gets the message as rewritten above, still under the publisher's message stream id,
    // and whether or not anybody plays the stream.
    if (m_tap.media)
        m_tap.media(name, message);
    for (const Player &player : stream->players) {
        if (!player.session)
            continue;
        if ((message.type == rtmp::MessageType::Audio && !player.audio) ||
            (message.type == rtmp::MessageType::Video && !player.video))
            continue;
        forward(player, message);
    }
}

// A player has its own message stream id, so the publisher's cannot be passed on, and its chunk
// stream id is cleared as well. The session is used unchecked: callers must have made sure that it
// still exists.
void LiveRelay::forward(const Player &player, const rtmp::Message &message) const
{
    rtmp::Message copy = message;
    copy.streamId = player.streamId;
    copy.chunkStreamId = 0;
    player.session->send(copy);
}

std::vector<rtmp::Message> LiveRelay::configs(const QString &name) const
{
    std::vector<rtmp::Message> out;
    const auto it = m_streams.find(name);
    if (it == m_streams.end())
        return out;
    // Video comes before audio, both with the times they arrived with. Metadata is not among them,
    // and an unknown name gives an empty list.
    for (const auto &cached : {it->second.videoConfig, it->second.audioConfig}) {
        if (cached)
            out.push_back(*cached);
    }
    return out;
}

std::vector<QString> LiveRelay::publishedNames() const
{
    std::vector<QString> names;
    for (const auto &[name, stream] : m_streams) {
        if (stream.publisher)
            names.push_back(name);
    }
    return names;
}

bool LiveRelay::isPublished(const QString &name) const
{
    const auto it = m_streams.find(name);
    // An entry alone proves nothing, since a player waiting for the name creates one too.
    return it != m_streams.end() && it->second.publisher;
}

int LiveRelay::playerCount(const QString &name) const
{
    const auto it = m_streams.find(name);
    return it == m_streams.end() ? 0 : int(it->second.players.size());
}

} // namespace service
