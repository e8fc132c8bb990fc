/*
 * Checks the step between message payloads and typed values: shared object messages, commands,
 * data messages and aggregates. Hand-written bytes are decoded and compared field by field, and
 * built values are encoded and compared byte for byte, so reader and writer are each held to the
 * wire format and not just to each other. Decoders hand back an empty result for input they
 * refuse. Message initialisers here give type, stream id and timestamp first and the payload last.
 */
#include "platform/rtmp/Protocol.h"
#include "platform/rtmp/SharedObjectMessage.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using amf::Value;
using rtmp::Message;
namespace Type = rtmp::MessageType;
namespace SoEvent = rtmp::SharedObjectEventType;

namespace {

// QByteArray::fromHex skips characters that aren't hex digits, so the spaces in the literals only
// group fields and never reach the payload.
QByteArray hex(const char *text) { return QByteArray::fromHex(QByteArray(text)); }
// Both sides of a byte comparison go through this, so spacing in the expected literal doesn't
// matter and a mismatch prints as readable hex.
std::string hexOf(const QByteArray &bytes) { return bytes.toHex(' ').toStdString(); }

} // namespace

TEST(Bodies, SharedObjectFromTheServerAsTheNotesShowIt)
{
    // After the leading 00 come the name with a 16-bit length, version 4 and eight flag bytes.
    // Each event is then a type byte, a 32-bit length and that many bytes. The last one has length
    // 6: key "n" takes 0001 6e, and its value takes 11 (switch to AMF3), 04 (integer), 05.
    const Message message{Type::SharedObjectAmf3,
                          0,
                          0,
                          0,
                          hex("00 0002 736f 00000004 00000000 00000000"
                              "0b 00000000  08 00000000"
                              "04 00000006 0001 6e 11 04 05")};
    QString error;
    const auto so = rtmp::decodeSharedObject(message, &error);
    ASSERT_TRUE(so) << error.toStdString();
    EXPECT_EQ(so->name, u"so"_s);
    EXPECT_EQ(so->version, 4u);
    EXPECT_FALSE(so->persistent);
    ASSERT_EQ(so->events.size(), 3u);
    EXPECT_EQ(so->events[0].type, SoEvent::UseSuccess);
    EXPECT_EQ(so->events[1].type, SoEvent::Clear);
    ASSERT_EQ(so->events[2].changes.size(), 1u);
    EXPECT_EQ(so->events[2].changes[0].first, u"n"_s);
    EXPECT_EQ(so->events[2].changes[0].second, Value(5));
}

TEST(Bodies, SharedObjectMessageFromTheClientByteForByte)
{
    rtmp::SharedObjectMessage so{u"so"_s, 3, false, {}};
    rtmp::SharedObjectEvent say;
    say.type = SoEvent::SendMessage;
    say.handler = u"say"_s;
    say.arguments = {Value(u"hi"_s), Value(7)};
    so.events.push_back(say);
    const Message message = rtmp::encodeSharedObject(so);
    EXPECT_EQ(message.type, Type::SharedObjectAmf3);
    // The event length covers handler and arguments together: "say" takes 6 bytes, "hi" behind its
    // switch takes 5 and the integer takes 3, which makes 14, or 0e. An AMF3 inline string has its
    // length shifted left with the low bit set, so two characters give 05.
    EXPECT_EQ(hexOf(message.payload),
              hexOf(hex("00 0002 736f 00000003 00000000 00000000"
                        "06 0000000e 02 0003 736179 11 06 05 6869 11 04 07")));
}

TEST(Bodies, SharedObjectEventsRoundTripAndUnknownCodesAreSkipped)
{
    rtmp::SharedObjectMessage so{u"people"_s, 9, true, {}};
    rtmp::SharedObjectEvent change{SoEvent::RequestChange, {}, {}, {}, {}, {}, {}};
    // The string "q" repeats inside one value and again under another key. If encoder and decoder
    // disagreed about how far AMF3 string references reach, this comparison would break.
    change.changes = {{u"a"_s, Value::array({Value(u"q"_s), Value(u"q"_s)})}, {u"b"_s, Value(u"q"_s)}};
    rtmp::SharedObjectEvent remove{SoEvent::RequestRemove, {}, {u"c"_s, u"d"_s}, {}, {}, {}, {}};
    so.events = {change, remove, rtmp::SharedObjectEvent{SoEvent::Use, {}, {}, {}, {}, {}, {}}};
    Message message = rtmp::encodeSharedObject(so);
    message.payload += hex("63 00000003 010203");                  // a code nobody knows, with its payload
    message.payload += hex("07 0000000a 0004 636f6465 0002 6c76"); // status "code" "lv"

    QString error;
    const auto back = rtmp::decodeSharedObject(message, &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(back->name, u"people"_s);
    EXPECT_TRUE(back->persistent);
    // Five events are in the payload but four come back. The unknown one is stepped over by its
    // length field, so the status event after it is still read from its proper start.
    ASSERT_EQ(back->events.size(), 4u);
    EXPECT_EQ(back->events[0].changes, change.changes);
    EXPECT_EQ(back->events[1].keys, remove.keys);
    EXPECT_EQ(back->events[2].type, SoEvent::Use);
    EXPECT_EQ(back->events[3].code, u"code"_s);
    EXPECT_EQ(back->events[3].level, u"lv"_s);
}

TEST(Bodies, BrokenSharedObjectMessagesAreRefused)
{
    // Each case keeps what precedes its fault well formed, so the refusal comes from the one check
    // it names. In the fourth, event length 4 covers the key and the 11 marker but not the 04 that
    // follows, so the decoder has to stop at the end of the event and not at the end of the
    // payload.
    const char *cases[] = {
        "00 0002 73",                                                        // header cut short
        "00 0002 736f 00000001 00000000 00000000 04 000000ff 0001 6e",       // event longer than the message
        "00 0002 736f 00000001 00000000 00000000 04 00000003 0001 6e",       // key without its value
        "00 0002 736f 00000001 00000000 00000000 04 00000004 0001 6e 11 04", // value runs past its event
        "00 0002 736f 00000001 00000000 00000000 06 00000002 11 06",         // handler is not an AMF0 string
    };
    for (const char *bytes : cases) {
        SCOPED_TRACE(bytes);
        QString error;
        EXPECT_FALSE(rtmp::decodeSharedObject({Type::SharedObjectAmf3, 0, 0, 0, hex(bytes)}, &error));
        // A refusal has to carry a text as well, not just an empty result.
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(Bodies, CommandsFromServersInTheirVariousForms)
{
    struct Case
    {
        const char *name;
        quint8 type;
        QByteArray bytes;
        QString method;
        double id;
        std::vector<Value> arguments;
    };
    // In the first case 06 07 616263 is an inline "abc" and 06 00 points back to string 0, so the
    // string table has to outlive a single 11 switch and last for the whole body. The second has
    // an extra 00 before the name. The third gives its id as AMF3 integer 3, which must still come
    // out as the double 3.
    const Case cases[] = {
        {"references reach across switches",
         Type::Command,
         hex("02 0003 77686f 00 4000000000000000 05 11 06 07 616263 11 06 00"),
         u"who"_s,
         2,
         {Value(u"abc"_s), Value(u"abc"_s)}},
        {"type 17 with its marker byte",
         Type::CommandAmf3,
         hex("00 02 0007 5f726573756c74 00 4000000000000000 05 11 06 05 6d65"),
         u"_result"_s,
         2,
         {Value(u"me"_s)}},
        {"name, id and null behind switches, id as an integer",
         Type::Command,
         hex("11 06 0b 68656c6c6f 11 04 03 11 01 11 04 09"),
         u"hello"_s,
         3,
         {Value(9)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const auto command = rtmp::decodeCommand({c.type, 0, 0, 0, c.bytes}, &error);
        ASSERT_TRUE(command) << error.toStdString();
        EXPECT_EQ(command->name, c.method);
        EXPECT_EQ(command->transactionId, c.id);
        EXPECT_TRUE(command->object.isNull());
        EXPECT_EQ(command->arguments, c.arguments);
    }
    EXPECT_FALSE(rtmp::decodeCommand({Type::Command, 0, 0, 0, hex("00 4000000000000000")})); // no name
    EXPECT_FALSE(rtmp::decodeCommand({Type::Command, 0, 0, 0, hex("02 0001 61 00 40")}));    // id cut short
}

TEST(Bodies, AnswerToAServerCallByteForByte)
{
    // The bytes equal the second decoding case above, which ties both directions to one form: a
    // leading 00, name and id in AMF0, and the argument behind an AMF3 switch.
    const Message answer = rtmp::encodeCommand(
        {u"_result"_s, 2, Value::null(), {Value(u"me"_s)}}, rtmp::ValueEncoding::Amf3, 0, Type::CommandAmf3);
    EXPECT_EQ(answer.type, Type::CommandAmf3);
    EXPECT_EQ(hexOf(answer.payload), hexOf(hex("00 02 0007 5f726573756c74 00 4000000000000000 05 11 06 05 6d65")));

    // Stream commands keep their scalars in AMF0; connect is all AMF0.
    const Message play = rtmp::encodeCommand(
        {u"play"_s, 0, Value::null(), {Value(u"x"_s), Value(-1000)}}, rtmp::ValueEncoding::Amf0Scalars, 1);
    // No 11 appears here: "x" is an AMF0 string (02) and -1000 an AMF0 double (00
    // c08f400000000000). The null command object is still written, as 05, ahead of the arguments.
    EXPECT_EQ(hexOf(play.payload),
              hexOf(hex("02 0004 706c6179 00 0000000000000000 05 02 0001 78 00 c08f400000000000")));
    EXPECT_EQ(play.streamId, 1u);
}

TEST(Bodies, DataMessagesAndOneWayCalls)
{
    const Message meta = rtmp::encodeData(
        {u"onMetaData"_s, {Value::object({{u"width"_s, Value(320)}})}}, rtmp::ValueEncoding::Amf0, 1, 40);
    const auto back = rtmp::decodeData(meta);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, u"onMetaData"_s);
    ASSERT_EQ(back->arguments.size(), 1u);
    EXPECT_EQ(back->arguments[0][u"width"].toNumber(), 320);

    // As with AMF3 commands, a 00 byte precedes the name in this type; a decoder that took it for
    // the marker of the first value would lose the name.
    const auto typed = rtmp::decodeData({Type::DataAmf3, 0, 0, 0, hex("00 02 0002 6869 11 06 03 78")});
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->name, u"hi"_s);
    EXPECT_EQ(typed->arguments, std::vector<Value>{Value(u"x"_s)});
}

TEST(Bodies, AggregatePartsTakeTheOuterTimeAndStream)
{
    // Two tags at inner times 5000 and 5040 in an aggregate at 100 on stream 3;
    // the second without its back pointer.
    const QByteArray body = hex("09 000002 001388 00 000000 aabb 0000000d") + hex("08 000001 0013b0 00 000000 cc");
    // Inner times count only relative to the first tag: 5000 maps to 100, and 5040 to 100 + 40 =
    // 140. The back pointer 0d is 13, the 11-byte tag header plus 2 bytes of data. It may be
    // absent after the last tag.
    std::vector<Message> parts;
    ASSERT_TRUE(rtmp::splitAggregate({Type::Aggregate, 3, 100, 6, body}, parts));
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].type, Type::Video);
    EXPECT_EQ(parts[0].timestamp, 100u);
    EXPECT_EQ(parts[0].payload, hex("aabb"));
    EXPECT_EQ(parts[1].type, Type::Audio);
    EXPECT_EQ(parts[1].timestamp, 140u);
    EXPECT_EQ(parts[1].streamId, 3u);

    parts.clear();
    // The tag claims 255 bytes and two follow. The split fails and leaves no partial entry in the
    // output vector.
    EXPECT_FALSE(rtmp::splitAggregate({Type::Aggregate, 3, 0, 6, hex("09 0000ff 000000 00 000000 aabb")}, parts));
    EXPECT_TRUE(parts.empty());
}
