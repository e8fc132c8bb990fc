/*
 * Checks the AMF0 and AMF3 codec in both directions: bytes are read into Value objects, values are
 * written back to bytes, and the two are compared. Good AMF3 samples come from a table on disk,
 * and each is used for a round trip and for every possible truncation. Broken input is listed in
 * code with the error the Reader must report. The remaining tests fix rules that span several
 * values in one stream, such as shared reference tables, so the order of reads must follow the
 * order of writes.
 */
#include "platform/amf/Codec.h"
#include "platform/amf/Json.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using amf::Error;
using amf::Reader;
using amf::Value;
using amf::Writer;
using namespace Qt::StringLiterals;

namespace {

// One sample: its name becomes part of the test name, and json is what the decoded value must look
// like after amf::toJson.
struct Row
{
    std::string name;
    QByteArray bytes;
    QJsonValue json;
};

// Returns an empty list when the file cannot be opened. The table tests would then have no cases
// to run, which is why FixtureIsThere checks the count separately.
std::vector<Row> loadRows()
{
    QFile file(QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/amf3.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<Row> rows;
    file.readLine(); // the header
    while (!file.atEnd()) {
        const QList<QByteArray> cells = file.readLine().trimmed().split('\t');
        // Blank lines and lines without exactly three cells are passed over silently. Trimming
        // also removes trailing tabs, so a row with an empty last cell is skipped too.
        if (cells.size() != 3)
            continue;
        // The brackets let a bare value parse as a document: a cell holding 5 becomes [5], and
        // element 0 gives back 5.
        const QJsonDocument doc = QJsonDocument::fromJson("[" + cells[2] + "]");
        rows.push_back({cells[0].toStdString(), QByteArray::fromHex(cells[1]), doc.array().at(0)});
    }
    return rows;
}

// QByteArray::fromHex skips characters that are not hex digits, so spaces in the test strings are
// for the reader only and may even fall inside a byte.
QByteArray hex(const char *text) { return QByteArray::fromHex(QByteArray(text)); }

class Amf3Rows : public ::testing::TestWithParam<Row>
{};

TEST_P(Amf3Rows, DecodeToTheirValueAndWriteBackByteForByte)
{
    const Row &row = GetParam();
    Reader reader(row.bytes);
    const auto value = reader.readAmf3();
    ASSERT_TRUE(value) << amf::errorText(reader.error());
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(amf::toJson(*value), row.json);

    Writer writer;
    writer.writeAmf3(*value);
    // Equal bytes are a stricter demand than equal values: the writer must pick the same form as
    // the sample wherever the format allows more than one.
    EXPECT_EQ(writer.data().toHex(), row.bytes.toHex());

    Reader again(writer.data());
    EXPECT_EQ(again.readAmf3(), value);
}

TEST_P(Amf3Rows, EveryCutShortCopyIsTruncated)
{
    const Row &row = GetParam();
    // The full length is left out, as it must decode. A sample of 3 bytes is tried with 0, 1 and 2
    // bytes, and even empty input must count as Truncated and not as some other error.
    for (qsizetype n = 0; n < row.bytes.size(); ++n) {
        Reader reader(QByteArrayView(row.bytes).first(n));
        EXPECT_FALSE(reader.readAmf3()) << n;
        EXPECT_EQ(reader.error(), Error::Truncated) << n;
    }
}

// The names from the table become test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, Amf3Rows, ::testing::ValuesIn(loadRows()),
                         [](const auto &info) { return info.param.name; });

TEST(Amf3Rows, FixtureIsThere) { EXPECT_GE(loadRows().size(), 30u); }

struct Bad
{
    const char *name;
    QByteArray bytes;
    Error error;
};

// GoogleTest finds this by overload and prints the case name in failures, where it would otherwise
// dump the raw bytes of the struct.
void PrintTo(const Bad &b, std::ostream *os) { *os << b.name; }

class Amf3Bad : public ::testing::TestWithParam<Bad>
{};

TEST_P(Amf3Bad, EndsInTheRightError)
{
    // The limits are kept small so that short inputs can exceed them: 1001 bytes of payload must
    // end in TooLarge and 20 nested arrays in TooDeep.
    Reader reader(GetParam().bytes, amf::Limits{8, 1000, 1000});
    EXPECT_FALSE(reader.readAmf3());
    EXPECT_EQ(reader.error(), GetParam().error);
}

// Each round opens one more array around what follows, and the last byte supplies the innermost
// value, so the input is complete and depth alone can make it fail.
QByteArray nestedArrays(int depth)
{
    QByteArray b;
    for (int i = 0; i < depth; ++i)
        b += hex("090301");
    return b + hex("01");
}

INSTANTIATE_TEST_SUITE_P(
    Table, Amf3Bad,
    ::testing::Values(Bad{"unknown_marker", hex("12"), Error::Malformed},
                      Bad{"string_longer_than_data", hex("06ffffff7f41"), Error::Truncated},
                      Bad{"huge_dense_count", hex("09ffffff7f01"), Error::Truncated},
                      Bad{"huge_vector", hex("0dffffff7f00"), Error::Truncated},
                      Bad{"bytes_over_limit", hex("0c8f53") + QByteArray(1001, 'x'), Error::TooLarge},
                      Bad{"too_deep", nestedArrays(20), Error::TooDeep},
                      Bad{"array_holding_itself", hex("0903010900"), Error::BadReference},
                      Bad{"object_holding_itself", hex("0a0b01036e0a0001"), Error::BadReference},
                      Bad{"string_reference_to_nothing", hex("0602"), Error::BadReference},
                      Bad{"traits_reference_to_nothing", hex("0a05"), Error::BadReference},
                      Bad{"unknown_externalizable", hex("0a0707612e4202"), Error::Malformed}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Amf0, ReadsEveryKind)
{
    // "a": 1, typed "p.Q" {x: "s"}, ECMA array {0: 5, k: true}, strict [null, undefined],
    // date, long string, then a reference back to the typed object.
    const QByteArray bytes = hex("0300016100 3ff0000000000000 000009"
                                 "1000037 02e51 0001 78 02 0001 73 000009"
                                 "08 00000002 0001 30 00 4014000000000000 0001 6b 01 01 000009"
                                 "0a 00000002 05 06"
                                 "0b 4271f71fb0450000 0000"
                                 "0c 00000002 6869"
                                 "07 0001");
    Reader reader(bytes);
    std::vector<Value> values;
    // The loop ends only when all bytes are used up, so a value that took too few or too many
    // would upset the next read or the count of 7.
    while (!reader.atEnd()) {
        auto v = reader.readAmf0();
        ASSERT_TRUE(v) << amf::errorText(reader.error()) << " at " << reader.position();
        values.push_back(*v);
    }
    ASSERT_EQ(values.size(), 7u);
    EXPECT_EQ(values[0], Value::object({{u"a"_s, Value(1)}}));
    EXPECT_EQ(values[1].className(), u"p.Q");
    EXPECT_EQ(values[1][u"x"], Value(u"s"));
    EXPECT_EQ(values[2], Value::array({Value(5)}, {{u"k"_s, Value(true)}}));
    EXPECT_EQ(values[3], Value::array({Value::null(), Value()}));
    EXPECT_EQ(values[4], Value::date(1234567890000.0));
    EXPECT_EQ(values[5], Value(u"hi"));
    // The reference must give back an equal value, class name and members included.
    EXPECT_EQ(values[6], values[1]);
}

TEST(Amf0, RefusesAReferenceToAnUnfinishedObject)
{
    // The reference stands inside the very object it points to, which is not complete at that
    // moment, so there is no value to hand out yet.
    const QByteArray bytes = hex("03 0001 61 07 0000 000009");
    Reader reader(bytes);
    EXPECT_FALSE(reader.readAmf0());
    EXPECT_EQ(reader.error(), Error::BadReference);
}

TEST(Amf0, SwitchedValuesShareOneSetOfTables)
{
    // A command from a server: "who", id 2, null, "abc", then a string
    // reference reaching across the second switch marker.
    const QByteArray bytes = hex("02000377686f 004000000000000000 05 1106076162 63 110600");
    Reader reader(bytes);
    std::vector<Value> values;
    while (!reader.atEnd()) {
        auto v = reader.readAmf0();
        ASSERT_TRUE(v) << amf::errorText(reader.error());
        values.push_back(*v);
    }
    // The text "abc" is spelled once in the bytes but read twice; the second copy comes from the
    // string table filled by the first switched value.
    EXPECT_EQ(values, (std::vector<Value>{Value(u"who"), Value(2), Value::null(), Value(u"abc"), Value(u"abc")}));
}

TEST(Amf0, WritesWhatItReads)
{
    // Covers the forms the writer has to choose between: plain and typed objects, and arrays with
    // and without named members. The text of 70000 characters does not fit the 16-bit length of a
    // short string, whose limit is 65535, and so needs the long form.
    const Value sample = Value::object({{u"name"_s, Value(u"x")},
                                        {u"list"_s, Value::array({Value(1), Value(u"two")})},
                                        {u"mixed"_s, Value::array({Value(7)}, {{u"k"_s, Value(false)}})},
                                        {u"when"_s, Value::date(5)},
                                        {u"none"_s, Value::null()},
                                        {u"typed"_s, Value::object({{u"a"_s, Value(2.5)}}, u"c.D"_s)},
                                        {u"long"_s, Value(QString(70000, u'z'))}});
    Writer writer;
    writer.writeAmf0(sample);
    Reader reader(writer.data());
    EXPECT_EQ(reader.readAmf0(), sample);
    EXPECT_TRUE(reader.atEnd());
}

TEST(Amf3Writer, UsesReferencesInTheFirstValueOnly)
{
    // Later values are spelled out, so a reader that restarts its tables at each
    // value and one that shares them across the message read the same thing.
    Writer writer;
    writer.writeSwitchedAmf3(Value::array({Value(u"p"), Value(u"p")}));
    writer.writeSwitchedAmf3(Value::array({Value(u"q"), Value(u"p")}));
    // In the first array the second "p" is written as a reference. In the second array "p" is
    // spelled out, although it has been sent before.
    EXPECT_EQ(writer.data().toHex(), "11090501060370060011090501060371060370");

    Reader shared(writer.data());
    EXPECT_EQ(shared.readAmf0(), Value::array({Value(u"p"), Value(u"p")}));
    EXPECT_EQ(shared.readAmf0(), Value::array({Value(u"q"), Value(u"p")}));
}

TEST(Amf3Writer, WritesIntegersOutsideTheInt29RangeAsDoubles)
{
    Writer writer;
    // A signed 29-bit integer runs from -268435456 to 268435455, so this value is one above the
    // top and the next is one below the bottom.
    writer.writeAmf3(Value(1 << 28));
    writer.writeAmf3(Value(-(1 << 28) - 1));
    Reader reader(writer.data());
    EXPECT_EQ(reader.readAmf3(), Value(268435456.0));
    EXPECT_EQ(reader.readAmf3(), Value(-268435457.0));
    // The marker is checked as well, because comparing the values alone would not show which form
    // was written.
    EXPECT_EQ(writer.data().at(0), 0x05);
}

} // namespace

namespace {

TEST(AmfWriter, LeavesOutMembersWithAnEmptyName)
{
    // An empty name ends a member list on the wire; writing one would cut the
    // value short and misread all that follows.
    const Value odd = Value::object({{QString(), Value(1)}, {u"a"_s, Value(2)}});
    // Both formats end a member list with an empty name, so both writers must drop the member and
    // keep "a".
    for (const bool amf3 : {false, true}) {
        Writer writer;
        amf3 ? writer.writeAmf3(odd) : writer.writeAmf0(odd);
        // A second value follows in the same stream, so a first value that ended too early would
        // be noticed when this one is read.
        writer.writeAmf0(Value(u"after"));
        Reader reader(writer.data());
        const auto first = amf3 ? reader.readAmf3() : reader.readAmf0();
        ASSERT_TRUE(first);
        EXPECT_EQ(*first, Value::object({{u"a"_s, Value(2)}}));
        EXPECT_EQ(reader.readAmf0(), Value(u"after"));
    }
}

} // namespace
