#pragma once

// Plays recorded streams to clients of the recordings application: a file
// under the recordings directory, from a start time, paced by the clock a
// little ahead of it, with seek and pause. A name from a client never leads
// outside the recording's own folder.

#include "platform/device/Scheduler.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>

namespace service {

class ClientSession;
class FlvIndex;

class RecordedStreams : public QObject
{
    Q_OBJECT
public:
    // How far ahead of the clock media is sent.
    static constexpr qint64 kLeadMs = 1000;
    static constexpr int kTickMs = 20;

    RecordedStreams(device::Scheduler &scheduler, QObject *parent = nullptr);
    ~RecordedStreams() override;

    // The recording folder of an application "<recorder app>/<event key>" is
    // root/<event key>; the stream "S/name" is root/<event key>/S/name.flv.
    void setRoot(const QString &root) { m_root = root; }

    // The file of a stream name in a meeting's folder, or empty when the name is not one of ours.
    QString fileFor(const QString &eventKey, const QString &name) const;

    void play(ClientSession &session, quint32 streamId, const QString &eventKey, const QString &name, double startMs);
    void seek(ClientSession &session, quint32 streamId, double ms);
    void pause(ClientSession &session, quint32 streamId, bool paused, double ms);
    void stop(ClientSession &session, quint32 streamId);
    // The session has gone.
    void drop(const ClientSession &session);
    int playerCount() const { return int(m_players.size()); }

private:
    struct Player;
    using Key = std::pair<const ClientSession *, quint32>;

    void tick(Player &player);
    void startAt(Player &player, quint32 ms);
    void finish(Player &player);
    void retire(std::unique_ptr<Player> player);

    device::Scheduler &m_scheduler;
    QString m_root;
    std::map<Key, std::unique_ptr<Player>> m_players;
};

} // namespace service
