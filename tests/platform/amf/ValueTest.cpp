/*
 * Checks how amf::Value converts, compares and holds its contents. A table of Conversion rows
 * feeds one parameterised test, which takes the number, text and truth of each row's value
 * together. The plain tests after it cover missing values, 32-bit wrapping, keyed members,
 * equality and arrays. They share no state beyond the constants nan and inf, so they may run in
 * any order.
 */
#include "platform/amf/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using amf::Value;
using namespace Qt::StringLiterals;

namespace {

// One row of the table: a value and the three results expected of it. The name also becomes part
// of the test's name, so rows must still differ once their spaces have turned into underscores.
struct Conversion
{
    const char *name;
    Value value;
    double number; // NaN where NaN is expected
    // Must end in a null character, because fromUtf16 is called without a length.
    const char16_t *text;
    bool truth;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside Conversion;
// without it a failing row would be printed as raw bytes.
void PrintTo(const Conversion &c, std::ostream *os) { *os << c.name; }

class Conversions : public ::testing::TestWithParam<Conversion>
{};

TEST_P(Conversions, FollowEcmaScript)
{
    const Conversion &c = GetParam();
    // NaN equals nothing, itself included, so EXPECT_DOUBLE_EQ would fail on a NaN row even when
    // the conversion is right.
    if (std::isnan(c.number))
        EXPECT_TRUE(std::isnan(c.value.toNumber()));
    else
        EXPECT_DOUBLE_EQ(c.value.toNumber(), c.number);
    EXPECT_EQ(c.value.toString(), QString::fromUtf16(c.text));
    EXPECT_EQ(c.value.toBool(), c.truth);
}

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// One case a line, so that the cases read as a table.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, Conversions,
    ::testing::Values(
        Conversion{"undefined", Value(), nan, u"undefined", false},
        Conversion{"null", Value::null(), 0, u"null", false},
        Conversion{"true", Value(true), 1, u"true", true},
        Conversion{"false", Value(false), 0, u"false", false},
        Conversion{"integer", Value(42), 42, u"42", true},
        Conversion{"zero", Value(0), 0, u"0", false},
        Conversion{"fraction", Value(-2.75), -2.75, u"-2.75", true},
        Conversion{"tenth", Value(0.1), 0.1, u"0.1", true},
        Conversion{"small", Value(1e-7), 1e-7, u"1e-7", true},
        Conversion{"almost small", Value(0.000001), 0.000001, u"0.000001", true},
        Conversion{"large", Value(1e21), 1e21, u"1e+21", true},
        Conversion{"large integral", Value(123456789012345680000.0), 123456789012345680000.0,
                   u"123456789012345680000", true},
        Conversion{"nan", Value(nan), nan, u"NaN", false},
        Conversion{"infinity", Value(-inf), -inf, u"-Infinity", true},
        Conversion{"empty text", Value(u""), 0, u"", false},
        Conversion{"blank text", Value(u" \t\n"), 0, u" \t\n", true},
        Conversion{"numeric text", Value(u" 12.5e1 "), 125, u" 12.5e1 ", true},
        Conversion{"hex text", Value(u"0x1F"), 31, u"0x1F", true},
        Conversion{"signed infinity", Value(u"-Infinity"), -inf, u"-Infinity", true},
        Conversion{"trailing junk", Value(u"12px"), nan, u"12px", true},
        Conversion{"lone dot", Value(u"."), nan, u".", true},
        Conversion{"leading dot", Value(u".5"), 0.5, u".5", true},
        Conversion{"text false", Value(u"false"), nan, u"false", true},
        Conversion{"empty array", Value::array(), 0, u"", true},
        Conversion{"array of one", Value::array({Value(u"7")}), 7, u"7", true},
        Conversion{"array with holes", Value::array({Value(1), Value::null(), Value(), Value(u"x")}), nan,
                   u"1,,,x", true},
        Conversion{"object", Value::object(), nan, u"[object Object]", true}),
    [](const auto &info) {
        std::string name = info.param.name;
        // GoogleTest takes only letters, digits and underscores here: "almost small" becomes
        // "almost_small". The cast matters because isalnum is undefined for a negative char.
        for (char &ch : name)
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });
// clang-format on

TEST(Value, TellsUndefinedFromNullFromEmpty)
{
    EXPECT_TRUE(Value().isUndefined());
    EXPECT_TRUE(Value::null().isNull());
    EXPECT_TRUE(Value(u"").isString());
    EXPECT_NE(Value(), Value::null());
    EXPECT_NE(Value::null(), Value(u""));
    // Missing covers undefined and null alike, while empty text counts as present.
    EXPECT_TRUE(Value().isMissing() && Value::null().isMissing() && !Value(u"").isMissing());
}

TEST(Value, ToInt32WrapsModulo232)
{
    // 4294967297 is 2^32 + 1, so one full turn is dropped and 1 is left.
    EXPECT_EQ(Value(4294967297.0).toInt32(), 1);
    // 2^31 is one more than an int32 can hold and wraps to the lowest value. That is written as a
    // subtraction because 2147483648 is itself too big for an int literal.
    EXPECT_EQ(Value(2147483648.0).toInt32(), -2147483647 - 1);
    // The fraction is cut towards zero, giving -1 and not -2.
    EXPECT_EQ(Value(-1.9).toInt32(), -1);
    EXPECT_EQ(Value(nan).toInt32(), 0);
    EXPECT_EQ(Value(u"17").toInt32(), 17);
}

TEST(Value, MembersKeepOrderAndCopiesStayIndependent)
{
    Value a = Value::object({{u"b"_s, Value(1)}, {u"a"_s, Value(2)}});
    Value b = a;
    // Setting an existing key replaces its value in place, and a new key goes to the end: b now
    // holds b=1, a=3, c="x", while a still has its two members.
    b.set(u"a"_s, Value(3)).set(u"c"_s, Value(u"x"));
    EXPECT_EQ(a[u"a"], Value(2));
    EXPECT_EQ(a.size(), 2);
    ASSERT_EQ(b.size(), 3);
    EXPECT_EQ(b.members()[0].key, u"b");
    EXPECT_EQ(b.members()[1].value, Value(3));
    EXPECT_TRUE(b[u"missing"].isUndefined());
    // Looking up a key on something that is not an object gives undefined, just as an absent key
    // does.
    EXPECT_TRUE(Value(5)[u"a"].isUndefined());
    EXPECT_TRUE(b.remove(u"b"));
    EXPECT_FALSE(b.contains(u"b"));
}

TEST(Value, EqualityIsStructuralAndNumeric)
{
    EXPECT_EQ(Value(3), Value(3.0));
    EXPECT_EQ(Value::array({Value(1), Value(u"two")}), Value::array({Value(1.0), Value(u"two")}));
    // The second argument takes part in equality, so two objects without members can still differ.
    EXPECT_NE(Value::object({}, u"a.B"_s), Value::object({}, u"a.C"_s));
    EXPECT_NE(Value::date(5), Value(5));
    EXPECT_EQ(Value::xml(u"<a/>"_s), Value::xml(u"<a/>"_s));
    EXPECT_NE(Value::xml(u"<a/>"_s, true), Value::xml(u"<a/>"_s, false));
}

TEST(Value, AppendAndIndex)
{
    // Starts out undefined; the first append turns it into an array.
    Value list;
    list.append(Value(1)).append(Value(u"b"));
    EXPECT_TRUE(list.isArray());
    EXPECT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(1), Value(u"b"));
    EXPECT_TRUE(list.at(2).isUndefined());
    EXPECT_TRUE(list.at(-1).isUndefined());
}

} // namespace
