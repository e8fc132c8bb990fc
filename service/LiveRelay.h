#pragma once

// Live streams of one meeting: one publisher a name, any number of players.
// A player may come before the publisher; it hears PublishNotify and
// UnpublishNotify as the publisher comes and goes. The codec configuration
// and metadata are kept, and the video since its last key frame, so that a
// late player can decode from its first frame instead of waiting for the next
// key frame, which a webcam sends only every several seconds.

#include "platform/rtmp/Message.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace service {

class ClientSession;

class LiveRelay
{
public:
    static constexpr int kMaxStreams = 256;
    // The video kept since a key frame, at most; beyond that a late player waits.
    static constexpr qsizetype kMaxKeptVideoBytes = 4 * 1024 * 1024;

    // False (and the publisher hears BadName) when another client publishes the name.
    bool publish(ClientSession &session, quint32 streamId, const QString &name);
    void play(ClientSession &session, quint32 streamId, const QString &name);
    // Ends whatever the session does on that message stream: publishing or playing.
    void stop(ClientSession &session, quint32 streamId);
    // The session has gone.
    void drop(ClientSession &session);
    // receiveAudio and receiveVideo of a player.
    void setReceiving(ClientSession &session, quint32 streamId, quint8 messageType, bool receive);

    // Audio, video or data from a publisher: kept when it configures, passed on to the players.
    void media(ClientSession &session, const rtmp::Message &incoming);

    // Follows every published stream: its start, its media and its end. One tap at a time.
    struct Tap
    {
        std::function<void(const QString &name)> published;
        std::function<void(const QString &name, const rtmp::Message &message)> media;
        std::function<void(const QString &name)> unpublished;
    };
    void setTap(Tap tap) { m_tap = std::move(tap); }
    // The codec configurations a decoder that comes in now needs first.
    std::vector<rtmp::Message> configs(const QString &name) const;
    // The names now published.
    std::vector<QString> publishedNames() const;

    bool isPublished(const QString &name) const;
    int playerCount(const QString &name) const;

private:
    struct Player
    {
        QPointer<ClientSession> session;
        quint32 streamId = 0;
        bool audio = true;
        bool video = true;
    };

    struct Stream
    {
        QPointer<ClientSession> publisher;
        quint32 publisherStream = 0;
        std::optional<rtmp::Message> metadata;
        std::optional<rtmp::Message> audioConfig;
        std::optional<rtmp::Message> videoConfig;
        std::vector<rtmp::Message> sinceKeyFrame;
        qsizetype keptBytes = 0;
        quint32 lastTimestamp = 0;
        std::vector<Player> players;
    };

    Stream *publishedBy(const ClientSession &session, quint32 streamId, QString *name = nullptr);
    void unpublish(const QString &name, Stream &stream);
    void startPlayer(const Stream &stream, const Player &player) const;
    void forward(const Player &player, const rtmp::Message &message) const;
    static void keepVideo(Stream &stream, const rtmp::Message &message);
    void dropIfUnused(const QString &name);

    std::map<QString, Stream> m_streams;
    Tap m_tap;
};

} // namespace service
