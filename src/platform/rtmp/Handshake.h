#pragma once

// The plain RTMP handshake (version 3), in either role. It answers whatever
// the peer sends without checking digests, so peers that add one still get
// through. Bytes arrive cut anywhere; what follows the handshake is returned
// to the caller untouched.

#include <QByteArray>
#include <QByteArrayView>

namespace rtmp {

class Handshake
{
public:
    enum class Role { Client, Server };
    enum class State { Running, Done, Failed };

    static constexpr qsizetype kPacketSize = 1536;

    explicit Handshake(Role role);

    // What the client says first (C0 and C1); empty for the server.
    QByteArray start();
    // Takes bytes from the peer; appends replies to `out`. Returns how many
    // bytes of `in` belong to the handshake; the rest are chunk data.
    qsizetype feed(QByteArrayView in, QByteArray &out);

    State state() const { return m_state; }
    bool isDone() const { return m_state == State::Done; }
    const char *error() const { return m_error; }

private:
    QByteArray ownPacket() const;
    QByteArray echo(QByteArrayView peerPacket) const;

    Role m_role;
    State m_state = State::Running;
    const char *m_error = "";
    QByteArray m_received; // bytes of the peer's part, until complete
    bool m_started = false;
};

} // namespace rtmp
