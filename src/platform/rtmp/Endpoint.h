#pragma once

// One end of an RTMP session, in either role, independent of the transport:
// the handshake, chunking both ways, and the protocol's own housekeeping
// (chunk sizes, abort, acknowledgement windows, ping). The transport hands
// it the peer's bytes and writes what it emits; the layer above sends and
// receives whole messages.

#include "platform/rtmp/ChunkReader.h"
#include "platform/rtmp/ChunkWriter.h"
#include "platform/rtmp/Handshake.h"

#include <QObject>

#include <optional>
#include <vector>

namespace rtmp {

class Endpoint : public QObject
{
    Q_OBJECT
public:
    using Role = Handshake::Role;

    explicit Endpoint(Role role, QObject *parent = nullptr, ChunkReader::Limits limits = {});

    // Begins the handshake (a client speaks first).
    void start();
    // The peer's bytes, cut anywhere.
    void receive(QByteArrayView bytes);

    // Sends a message; before the handshake is done it waits in order.
    void send(const Message &message);
    // Our chunk size: announced to the peer, then used.
    void setChunkSize(quint32 size);
    void setWindowAckSize(quint32 size);
    void setPeerBandwidth(quint32 size, quint8 limitType);
    // A user-control event with one or two numbers.
    void sendUserControl(quint16 event, quint32 value, std::optional<quint32> extra = std::nullopt);

    bool isReady() const { return m_handshake.isDone(); }
    bool hasFailed() const { return m_failed; }
    quint32 bytesReceived() const { return m_received; }
    quint32 peerChunkSize() const { return m_reader.chunkSize(); }

Q_SIGNALS:
    // The handshake is done; messages flow from now on.
    void ready();
    // Every message of the peer, the housekeeping ones included (after they
    // have been acted on), in order.
    void messageReceived(const rtmp::Message &message);
    // Bytes for the transport to write.
    void outgoing(const QByteArray &bytes);
    // The peer broke the protocol; nothing more is read or sent.
    void failed(const QString &reason);

private:
    bool handle(Message &&message);
    void countReceived(qsizetype n);
    void fail(const QString &reason);
    void flush();
    void write(const Message &message);

    Handshake m_handshake;
    ChunkReader m_reader;
    ChunkWriter m_writer;
    QByteArray m_out;
    std::vector<Message> m_waiting; // sent before the handshake finished
    quint32 m_received = 0;         // wraps, as the acknowledgement does
    quint32 m_lastAcknowledged = 0;
    quint32 m_window = 0; // the peer's acknowledgement window; 0: none
    bool m_failed = false;
};

} // namespace rtmp
