/*
 * Joins a client and a server endpoint in memory, or feeds one endpoint hand-written bytes, so no
 * socket or event loop is involved. The signals are connected to plain lambdas, which Qt runs
 * directly: whatever one end emits has been received by the other before the emitting call
 * returns, answers included. That is why the tests check results straight after a call instead of
 * waiting.
 */
#include "platform/rtmp/Endpoint.h"
#include "platform/rtmp/Protocol.h"

#include <QtEndian>

#include <gtest/gtest.h>

using rtmp::Endpoint;
using rtmp::Message;
namespace Type = rtmp::MessageType;

namespace {

// Two ends joined back to back, each delivering its bytes to the other in
// pieces of a given size.
struct Pair
{
    explicit Pair(qsizetype piece) : piece(piece)
    {
        QObject::connect(&client, &Endpoint::outgoing, [this](const QByteArray &b) { deliver(server, b); });
        QObject::connect(&server, &Endpoint::outgoing, [this](const QByteArray &b) { deliver(client, b); });
        QObject::connect(&client, &Endpoint::messageReceived, [this](const Message &m) { toClient.push_back(m); });
        QObject::connect(&server, &Endpoint::messageReceived, [this](const Message &m) { toServer.push_back(m); });
    }
    void deliver(Endpoint &to, const QByteArray &bytes)
    {
        if (&to == &server)
            serverBytes += bytes.size();
        // std::min keeps the last slice inside the array: 10 bytes in pieces of 7 arrive as 7 and
        // 3.
        for (qsizetype at = 0; at < bytes.size(); at += piece)
            to.receive(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
    }
    std::vector<Message> of(const std::vector<Message> &all, quint8 type) const
    {
        std::vector<Message> found;
        std::copy_if(
            all.begin(), all.end(), std::back_inserter(found), [&](const Message &m) { return m.type == type; });
        return found;
    }

    qsizetype piece;
    Endpoint client{Endpoint::Role::Client};
    Endpoint server{Endpoint::Role::Server};
    std::vector<Message> toClient, toServer;
    qsizetype serverBytes = 0;
};

} // namespace

TEST(Endpoint, HandshakeThenMessagesBothWaysWithChunkSizeChanges)
{
    // One byte at a time splits every header and number; 7 puts the cuts at shifting places; 4096
    // often delivers an emission whole.
    for (qsizetype piece : {1, 7, 4096}) {
        SCOPED_TRACE(piece);
        Pair pair(piece);
        // Sent before the handshake: it waits, the size change included.
        pair.client.setChunkSize(60);
        // At a chunk size of 60 these 1000 bytes take 17 chunks, 16 full ones and one of 40.
        pair.client.send({Type::Video, 1, 10, 0, QByteArray(1000, 'v')});
        pair.client.start();
        ASSERT_TRUE(pair.client.isReady());
        ASSERT_TRUE(pair.server.isReady());
        // The sizes of the two directions are independent: the server's 5000 bytes go as 4096 and
        // 904, while the client keeps cutting at 60.
        pair.server.setChunkSize(4096);
        pair.server.send({Type::Audio, 1, 20, 0, QByteArray(5000, 'a')});
        pair.client.send({Type::Command, 0, 0, 0, QByteArray(300, 'c')});

        const auto video = pair.of(pair.toServer, Type::Video);
        ASSERT_EQ(video.size(), 1u);
        EXPECT_EQ(video[0].payload, QByteArray(1000, 'v'));
        EXPECT_EQ(pair.of(pair.toServer, Type::Command).at(0).payload, QByteArray(300, 'c'));
        EXPECT_EQ(pair.of(pair.toClient, Type::Audio).at(0).payload, QByteArray(5000, 'a'));
        EXPECT_EQ(pair.server.peerChunkSize(), 60u);
        EXPECT_EQ(pair.client.peerChunkSize(), 4096u);
    }
}

TEST(Endpoint, PingIsAnsweredAndWindowsAcknowledged)
{
    Pair pair(4096);
    pair.client.start();
    pair.server.sendUserControl(rtmp::UserControl::PingRequest, 0xCAFE);
    std::vector<rtmp::UserControl::Event> events;
    for (const Message &m : pair.of(pair.toServer, Type::UserControl))
        events.push_back(*rtmp::UserControl::decode(m.payload));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, rtmp::UserControl::PingResponse);
    EXPECT_EQ(events[0].value, 0xCAFEu);

    pair.server.setWindowAckSize(10000);
    for (int i = 0; i < 10; ++i)
        pair.server.send({Type::Video, 1, quint32(i), 0, QByteArray(3000, 'x')});
    const auto acks = pair.of(pair.toServer, Type::Acknowledgement);
    // Ten messages carry 30000 payload bytes, so about three windows of 10000 fill up. An
    // acknowledgement may come somewhat after its window is full, hence two are accepted as well.
    ASSERT_GE(acks.size(), 2u);
    ASSERT_LE(acks.size(), 3u);
    quint32 previous = 0;
    for (const Message &ack : acks) {
        // The payload is a running total, not the bytes since the last acknowledgement, so the
        // difference of neighbours is compared with the window.
        const quint32 count = qFromBigEndian<quint32>(ack.payload.constData());
        EXPECT_GE(count - previous, 10000u);
        previous = count;
    }
    EXPECT_LE(previous, pair.client.bytesReceived());
}

TEST(Endpoint, ProtocolErrorsFailOnceAndStopEverything)
{
    struct Case
    {
        const char *name;
        QByteArray bytes; // after the handshake
    };
    // The first case is a well-formed message of type 1 whose four-byte value is 0. In the second,
    // c9 is header format 3 on chunk stream 9, which continues a stream that never began. Empty
    // bytes select the wrong version byte below.
    const Case cases[] = {
        {"chunk size zero", QByteArray::fromHex("02 000000 000004 01 00000000 00000000")},
        {"unknown chunk stream", QByteArray::fromHex("c9 00")},
        {"wrong handshake version", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Endpoint client(Endpoint::Role::Client);
        int failures = 0;
        int messages = 0;
        QObject::connect(&client, &Endpoint::failed, [&] { ++failures; });
        QObject::connect(&client, &Endpoint::messageReceived, [&] { ++messages; });
        client.start();
        // The server's side of the handshake: a version byte and two blocks of 1536, 3073 bytes in
        // all.
        QByteArray reply(1 + 2 * 1536, 'x');
        reply[0] = c.bytes.isEmpty() ? char(6) : char(3);
        // A complete, valid message follows the error in the same call; it must not be delivered
        // any more.
        client.receive(QByteArray(reply + c.bytes + QByteArray::fromHex("02 000000 000001 14 00000000 05")));
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(messages, 0);
        EXPECT_TRUE(client.hasFailed());
        client.receive(QByteArray::fromHex("02 000000 000001 14 00000000 05"));
        EXPECT_EQ(failures, 1);
    }
}
