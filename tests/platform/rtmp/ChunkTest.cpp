/*
 * Turns messages into chunks with ChunkWriter and back with ChunkReader, and gives the reader
 * hand-made chunks, both valid and malformed. The reader keeps unfinished messages between feeds
 * and hands each completed one to a sink. Both ends start with 128-byte chunks, and a change has
 * to take effect at the same point of the byte stream on both, which is why the sink in readAll
 * applies it. Once the reader has failed it stays failed.
 */
#include "platform/rtmp/ChunkReader.h"
#include "platform/rtmp/ChunkWriter.h"

#include <QtEndian>

#include <array>

#include <gtest/gtest.h>

using rtmp::ChunkReader;
using rtmp::ChunkWriter;
using rtmp::Message;

namespace {

QByteArray hex(const char *text) { return QByteArray::fromHex(QByteArray(text)); }

// Since 7 is odd, the values repeat only after 256 bytes, so a lost, doubled or shifted byte shows
// up in a comparison. Bytes depend on index and seed alone: pattern(200, 1).mid(128) continues
// pattern(128, 1).
QByteArray pattern(qsizetype n, int seed)
{
    QByteArray bytes(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        bytes[i] = char((i * 7 + seed) & 0xFF);
    return bytes;
}

// Reads `bytes` cut into pieces of `piece` bytes (0: all at once).
std::vector<Message> readAll(ChunkReader &reader, QByteArrayView bytes, qsizetype piece = 0, bool *ok = nullptr)
{
    std::vector<Message> messages;
    // The new size is set from inside feed, because the bytes right after the announcement may
    // already be in the same piece and are cut by the new size. Waiting until feed returns would
    // be too late.
    const auto sink = [&](Message &&m) {
        if (m.type == rtmp::MessageType::SetChunkSize)
            reader.setChunkSize(qFromBigEndian<quint32>(m.payload.constData()));
        messages.push_back(std::move(m));
        return true;
    };
    bool good = true;
    if (piece <= 0)
        piece = bytes.size();
    // The last piece is shortened to what is left: 10 bytes in pieces of 3 go in as 3, 3, 3, 1.
    // Reading stops at the first feed that fails. Empty input never enters the loop, so a piece
    // size of 0 can't make it spin.
    for (qsizetype at = 0; at < bytes.size() && good; at += piece)
        good = reader.feed(bytes.sliced(at, std::min(piece, bytes.size() - at)), sink);
    if (ok)
        *ok = good;
    return messages;
}

// The size travels as four big-endian bytes, 4096 as 00 00 10 00, which is how the sink in readAll
// reads it back.
Message chunkSizeMessage(quint32 size)
{
    Message m{rtmp::MessageType::SetChunkSize, 0, 0, 0, QByteArray(4, Qt::Uninitialized)};
    qToBigEndian<quint32>(size, m.payload.data());
    return m;
}

struct Sent
{
    Message message;
    quint32 newChunkSize = 0; // sent before this message when non-zero
};

} // namespace

// Whatever the writer produces, in any cut, the reader gives back: sizes
// around the chunk size, changes of chunk size on the way, timestamps past
// 24 bits, several chunk streams and message streams.
TEST(Chunks, RoundTripThroughWriterAndReaderInAnyCut)
{
    std::vector<Sent> plan;
    // Audio starts just below the 24-bit limit: the first step of 23 gives 0x01000007, so its
    // absolute time already needs the extended field while its later deltas stay small.
    quint32 videoTime = 0, audioTime = 0x00FFFFF0;
    for (int i = 0; i < 60; ++i) {
        videoTime += i % 7 == 0 ? 0x1000000 : 40; // jumps push deltas past 24 bits too
        audioTime += 23;
        // 127, 128 and 129 lie around the initial chunk size, and 0 is a message without any
        // payload. At 128 bytes a chunk, 70000 bytes take 547 chunks.
        const qsizetype size = std::array<qsizetype, 7>{0, 1, 127, 128, 129, 4096, 70000}[std::size_t(i % 7)];
        plan.push_back({{rtmp::MessageType::Video, 1, videoTime, 0, pattern(size, i)}, i == 20 ? 4096u : 0u});
        // Audio lengths stay at 200 for two messages and differ on every third from i = 3 on, so
        // headers are needed both with and without a new length. From i = 40 the chunk size is 1,
        // giving each payload byte a chunk of its own.
        plan.push_back(
            {{rtmp::MessageType::Audio, 1, audioTime, 0, pattern(i % 3 ? 200 : 200 + i, -i)}, i == 40 ? 1u : 0u});
        if (i % 10 == 0)
            plan.push_back({{rtmp::MessageType::Command, 0, 0, 0, pattern(300, 3)}, 0});
    }

    ChunkWriter writer;
    QByteArray wire;
    std::vector<Message> expected;
    for (const Sent &sent : plan) {
        // The announcement goes out in the old size and only then does the writer switch.
        // Reversed, a change to 1 would cut the 4-byte announcement itself into four chunks while
        // the reader still expects it in one.
        if (sent.newChunkSize) {
            writer.write(chunkSizeMessage(sent.newChunkSize), wire);
            writer.setChunkSize(sent.newChunkSize);
            expected.push_back(chunkSizeMessage(sent.newChunkSize));
        }
        writer.write(sent.message, wire);
        expected.push_back(sent.message);
    }

    // Pieces of one byte end a feed at every possible place, including inside headers and extended
    // timestamps. Each cut gets a fresh reader, as chunk size and header state carry over between
    // feeds.
    for (qsizetype piece : {0, 1, 3, 17, 1000}) {
        SCOPED_TRACE(piece);
        ChunkReader reader;
        bool ok = false;
        const std::vector<Message> got = readAll(reader, wire, piece, &ok);
        ASSERT_TRUE(ok) << reader.error();
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].type, expected[i].type);
            EXPECT_EQ(got[i].streamId, expected[i].streamId);
            EXPECT_EQ(got[i].timestamp, expected[i].timestamp);
            EXPECT_EQ(got[i].payload, expected[i].payload);
        }
    }
}

// Hand-made chunks as peers send them.
TEST(Chunks, ReadsHeadersOfEveryFormatAndInterleavedStreams)
{
    // csid 4: format 0 at t=1000, 200 bytes in two chunks of 128; between them
    // csid 5 sends a whole message; then format 2 (delta 20) and format 3
    // (delta repeated) start new messages of the same length on csid 4.
    QByteArray wire = hex("04 0003e8 0000c8 08 01000000") + pattern(128, 1) + hex("05 000000 000003 12 01000000") +
        "abc" + hex("c4") + pattern(200, 1).mid(128) + hex("84 000014") + pattern(128, 2) + hex("c4") + pattern(72, 2) +
        hex("c4") + pattern(128, 3) + hex("c4") + pattern(72, 3);
    // Also a three-byte basic header: csid 64 + 0x0100 = 320.
    wire += hex("01 0001 000005 000002 14 00000000") + "hi";

    ChunkReader reader;
    bool ok = false;
    const auto got = readAll(reader, wire, 5, &ok);
    ASSERT_TRUE(ok) << reader.error();
    ASSERT_EQ(got.size(), 5u);
    // Messages come out in order of completion: "abc" is whole while the 200-byte message that
    // began earlier still waits for its second chunk.
    EXPECT_EQ(got[0].payload, "abc");
    EXPECT_EQ(got[0].chunkStreamId, 5u);
    EXPECT_EQ(got[1].timestamp, 1000u);
    EXPECT_EQ(got[1].payload.size(), 200);
    EXPECT_EQ(got[1].payload.left(128), pattern(128, 1));
    // The delta of 20 gives 1000 + 20 = 1020. The byte c4 then means two things: within an
    // unfinished message it continues it, and after a finished one it starts the next with the
    // same delta, hence 1040.
    EXPECT_EQ(got[2].timestamp, 1020u);
    EXPECT_EQ(got[3].timestamp, 1040u);
    EXPECT_EQ(got[3].payload.left(128), pattern(128, 3));
    EXPECT_EQ(got[4].chunkStreamId, 320u);
    EXPECT_EQ(got[4].timestamp, 5u);
    EXPECT_EQ(got[4].payload, "hi");
}

TEST(Chunks, ExtendedTimestampWithAndWithoutTheRepeat)
{
    // ffffff in the 24-bit field says that the real time follows as 32 bits. Some peers repeat
    // those four bytes after a continuation header and some don't. The payload resumes with 80,
    // not 01, so the two forms can be told apart; a reader that always skipped four bytes would
    // come up short on the second.
    const QByteArray first = hex("06 ffffff 0000c8 09 01000000 01020304") + pattern(128, 0);
    const QByteArray withRepeat = first + hex("c6 01020304") + pattern(200, 0).mid(128);
    const QByteArray withoutRepeat = first + hex("c6") + pattern(200, 0).mid(128);
    for (const QByteArray &wire : {withRepeat, withoutRepeat}) {
        ChunkReader reader;
        bool ok = false;
        const auto got = readAll(reader, wire, 0, &ok);
        ASSERT_TRUE(ok) << reader.error();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].timestamp, 0x01020304u);
        EXPECT_EQ(got[0].payload.size(), 200);
        EXPECT_EQ(got[0].payload.left(128), pattern(128, 0));
    }

    // The writer puts the repeat after every continuation header.
    ChunkWriter writer;
    QByteArray out;
    writer.write({rtmp::MessageType::Video, 1, 0x01020304, 0, pattern(200, 0)}, out);
    // Equality with the hand-made bytes also pins the writer to chunk stream 6 and a full header
    // for this message.
    EXPECT_EQ(out.toHex().toStdString(), withRepeat.toHex().toStdString());
}

TEST(Chunks, AbortDropsTheUnfinishedMessage)
{
    ChunkReader reader;
    std::vector<Message> got;
    const auto sink = [&](Message &&m) {
        got.push_back(std::move(m));
        return true;
    };
    // Only 128 of 200 bytes arrive, so 72 are still owed on chunk stream 4 when the abort comes.
    ASSERT_TRUE(reader.feed(QByteArray(hex("04 000000 0000c8 08 01000000") + pattern(128, 0)), sink));
    reader.abort(4);
    // A new full header on the aborted stream starts afresh.
    ASSERT_TRUE(reader.feed(hex("04 000001 000002 08 01000000 aabb"), sink)) << reader.error();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].payload, hex("aabb"));
}

TEST(Chunks, MalformedInputEndsReadingWithAnError)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        ChunkReader::Limits limits;
    };
    QByteArray manyStreams;
    // Ids 3 to 62 fit into a one-byte basic header, whose zero top bits mean format 0. The
    // messages are empty, so only the number of streams can break the limit of 8, not pending
    // memory.
    for (int id = 3; id < 63; ++id)
        manyStreams += char(id) + hex("000000 000000 08 00000000");
    // The top two bits of the first byte select the format: c4 is 3, 84 is 2 and 44 is 1, all on
    // chunk stream 4. In the last case 100 bytes arrive against a limit of 1048576, so it is the
    // announced length of 16777215 that gets refused.
    const Case cases[] = {
        {"continuation of an unknown stream", hex("c4 00"), {}},
        {"delta header of an unknown stream", hex("84 000010 00"), {}},
        {"new header inside a message",
         hex("04 000000 0000c8 08 01000000") + pattern(128, 0) + hex("44 000000 000001 08 bb"),
         {}},
        {"too many chunk streams", manyStreams, {.maxChunkStreams = 8}},
        {"message longer than memory allows",
         hex("04 000000 ffffff 09 01000000") + pattern(100, 0),
         {.maxPendingBytes = 1 << 20}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ChunkReader reader(c.limits);
        bool ok = true;
        readAll(reader, c.bytes, 0, &ok);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(reader.failed());
        // These bytes form a valid one-byte message; they are refused because the position in the
        // stream is lost after an error.
        EXPECT_FALSE(reader.feed(hex("04 000000 000001 08 01000000 00"), [](Message &&) { return true; }));
    }
    ChunkReader reader;
    // With chunks of size 0 a message could never advance, and the upper bound is checked too.
    EXPECT_FALSE(reader.setChunkSize(0));
    EXPECT_FALSE(reader.setChunkSize(0x7FFFFFFF));
}

// A length near the 24-bit limit with few bytes behind it is only incomplete:
// it waits, holding no more memory than what arrived.
TEST(Chunks, AbsurdLengthWaitsWithoutReserving)
{
    ChunkReader reader;
    int messages = 0;
    // One full chunk of a 16777214-byte message under the default limits: neither an error nor a
    // delivery.
    ASSERT_TRUE(reader.feed(QByteArray(hex("04 000000 fffffe 09 01000000") + pattern(128, 0)), [&](Message &&) {
        ++messages;
        return true;
    }));
    EXPECT_EQ(messages, 0);
    EXPECT_FALSE(reader.failed());
}
