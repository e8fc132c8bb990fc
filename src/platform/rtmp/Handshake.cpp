/*
 * Runs the opening exchange as a small state machine: start() yields the client's first bytes, and
 * feed() collects the peer's part and appends the reply when it is due. The state moves from
 * Running to Done or Failed and then stays there, with feed() taking no more bytes.
 */
#include "platform/rtmp/Handshake.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QtEndian>

namespace rtmp {

namespace {
constexpr char kVersion = 3;
}

Handshake::Handshake(Role role) : m_role(role) {}

QByteArray Handshake::ownPacket() const
{
    QByteArray packet(kPacketSize, Qt::Uninitialized);
    auto *p = reinterpret_cast<uchar *>(packet.data());
    // The layout is four bytes of time, four zero bytes and 1528 random ones, filled as 382 words.
    qToBigEndian<quint32>(quint32(QDateTime::currentMSecsSinceEpoch()), p);
    qToBigEndian<quint32>(0, p + 4);
    QRandomGenerator::global()->generate(reinterpret_cast<quint32 *>(p + 8),
                                         reinterpret_cast<quint32 *>(p + kPacketSize));
    return packet;
}

QByteArray Handshake::echo(QByteArrayView peerPacket) const
{
    QByteArray packet = peerPacket.toByteArray();
    qToBigEndian<quint32>(quint32(QDateTime::currentMSecsSinceEpoch()), packet.data() + 4);
    return packet;
}

QByteArray Handshake::start()
{
    if (m_role != Role::Client || m_started)
        return {};
    m_started = true;
    return char(kVersion) + ownPacket();
}

qsizetype Handshake::feed(QByteArrayView in, QByteArray &out)
{
    if (m_state != State::Running)
        return 0;
    // Client: S0 S1 S2. Server: C0 C1, then C2.
    const qsizetype wanted = 1 + 2 * kPacketSize;
    // Takes at most what is missing from 3073 bytes. If 4000 arrive at once, 927 are left to the
    // caller as chunk data.
    const qsizetype take = std::min(in.size(), wanted - m_received.size());
    const qsizetype before = m_received.size();
    m_received.append(in.first(take));

    if (before < 1 && m_received.size() >= 1 && m_received.at(0) != kVersion) {
        // Version 6 and above are encrypted handshakes, which nothing here speaks.
        m_state = State::Failed;
        m_error = "unsupported RTMP version";
        return take;
    }
    const qsizetype firstPart = 1 + kPacketSize;
    // True only in the call that crosses byte 1537, so the reply is made once: 1000 bytes held
    // plus 600 new ones trigger it, later calls do not.
    if (before < firstPart && m_received.size() >= firstPart) {
        const QByteArrayView peerPacket = QByteArrayView(m_received).sliced(1, kPacketSize);
        if (m_role == Role::Server)
            out += char(kVersion) + ownPacket() + echo(peerPacket);
        else
            out += echo(peerPacket);
    }
    // The peer's second packet is only counted, not compared with what was sent.
    if (m_received.size() == wanted) {
        m_state = State::Done;
        m_received = {};
    }
    return take;
}

} // namespace rtmp
