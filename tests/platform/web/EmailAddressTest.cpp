/*
 * Runs isValidEmailAddress over a table of addresses, each with the verdict expected of it. Each
 * row becomes a test of its own, and its name serves both as the test's name and, through PrintTo,
 * as the printed parameter.
 */
#include "platform/web/EmailAddress.h"

#include <QString>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Address
{
    // Becomes part of the gtest name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char *name;
    QString address;
    bool valid;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Address.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const Address &a, std::ostream *os) { *os << a.name; }

class Addresses : public ::testing::TestWithParam<Address>
{};

// The table pins the length limits from both sides: 64 characters pass before the @ and 65 fail,
// 63 pass in a label and 64 fail. The too_long row keeps each part within those limits, with
// labels of 60, but comes to 64 + 1 + 4 * 61 + 3 = 312 characters, so the total alone must refuse
// it.
TEST_P(Addresses, AreJudgedSanely) { EXPECT_EQ(web::isValidEmailAddress(GetParam().address), GetParam().valid); }

// One case a line, so that the cases read as a table.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, Addresses,
    ::testing::Values(
        Address{"plain", u"anna@example.com"_s, true},
        Address{"subdomains", u"a.b-c_d+tag@mail.eu.example.co.uk"_s, true},
        Address{"symbols", u"!#$%&'*/=?^`{|}~@example.org"_s, true},
        Address{"digits_and_hyphens", u"1@a-1.b2.io"_s, true},
        Address{"international", u"jürgen.müller@bücher.de"_s, true},
        Address{"longest_local", QString(64, u'a') + u"@example.com"_s, true},
        Address{"longest_label", u"a@"_s + QString(63, u'b') + u".com"_s, true},
        Address{"empty", u""_s, false},
        Address{"no_at", u"anna.example.com"_s, false},
        Address{"two_ats", u"anna@home@example.com"_s, false},
        Address{"no_local", u"@example.com"_s, false},
        Address{"no_domain", u"anna@"_s, false},
        Address{"one_label", u"anna@localhost"_s, false},
        Address{"space", u"anna smith@example.com"_s, false},
        Address{"outer_space", u" anna@example.com"_s, false},
        Address{"tab_in_domain", u"anna@exa\tmple.com"_s, false},
        Address{"newline", u"anna@example.com\n"_s, false},
        Address{"control", u"an\u0001na@example.com"_s, false},
        Address{"leading_dot", u".anna@example.com"_s, false},
        Address{"trailing_dot", u"anna.@example.com"_s, false},
        Address{"double_dot", u"an..na@example.com"_s, false},
        Address{"domain_double_dot", u"anna@example..com"_s, false},
        Address{"domain_trailing_dot", u"anna@example.com."_s, false},
        Address{"label_hyphen", u"anna@-example.com"_s, false},
        Address{"numeric_top", u"anna@1.2.3.4"_s, false},
        Address{"literal", u"anna@[127.0.0.1]"_s, false},
        Address{"quoted", u"\"anna smith\"@example.com"_s, false},
        Address{"markup", u"<anna@example.com>"_s, false},
        Address{"comma", u"anna@example.com,bob@example.com"_s, false},
        Address{"local_too_long", QString(65, u'a') + u"@example.com"_s, false},
        Address{"label_too_long", u"a@"_s + QString(64, u'b') + u".com"_s, false},
        Address{"too_long", QString(64, u'a') + u"@"_s + QString(QString(60, u'b') + u"."_s).repeated(4) + u"com"_s, false}),
    [](const auto &info) { return std::string(info.param.name); });
// clang-format on

} // namespace
