/*
 * Fills a startup record from its three sources, the launch string, the host's parameters and the
 * attributes of the sign-in reply, and checks the fields each leaves behind. The sources read
 * numbers, flags and missing values by different rules, so each has its own tests. The launch
 * string is also written out and read back. Launch and host tests use records of their own, while
 * the sign-in tests use the session fixture, because a reply also changes the model's current user
 * and session id.
 */
#include "SessionFixture.h"
#include "session/PL_RootVariableVO.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;
using session::PL_RootVariableVO;

namespace {

// Stands for a number that is not known. It is unequal even to itself, so it has to be tested with
// `isnan`.
const double nan = std::numeric_limits<double>::quiet_NaN();

// What a launch string leaves in a record that knew `before` as its event key.
struct LaunchCase
{
    const char *name;
    QString before; // event key known before; null: none
    QString text;
    // Depends on the event key the record holds afterwards and not on the string alone: with "old"
    // known, a string whose key is not recognised is still accepted. A string without a colon is
    // refused even then.
    bool accepted;
    QString eventKey;
    QString em;
    QString screenName;
    double pl_al;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside the struct.
// Failures then show the case's name instead of its raw bytes.
void PrintTo(const LaunchCase &c, std::ostream *os) { *os << c.name; }

class LaunchStrings : public ::testing::TestWithParam<LaunchCase>
{};

TEST_P(LaunchStrings, ApplyTheirPairs)
{
    const LaunchCase &c = GetParam();
    PL_RootVariableVO record;
    // Set before the string is read, so a case can show whether the old key is kept or replaced.
    record.setEventKey(c.before);
    EXPECT_EQ(record.InitializeMeetingParameters(c.text), c.accepted);
    EXPECT_EQ(record.eventKey(), c.eventKey);
    // A null and an empty QString compare equal, so the check above cannot tell an unknown key
    // from an empty one.
    EXPECT_EQ(record.eventKey().isNull(), c.eventKey.isNull());
    EXPECT_EQ(record.em(), c.em);
    EXPECT_EQ(record.screenName(), c.screenName);
    if (std::isnan(c.pl_al))
        EXPECT_TRUE(std::isnan(record.pl_al()));
    else
        EXPECT_EQ(record.pl_al(), c.pl_al);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LaunchStrings,
    ::testing::Values(
        LaunchCase{"full",
                   {},
                   u"velmora:eventKey=abc&em=a@b.c&screenName=Ann+Lee&pl_al=42"_s,
                   true,
                   u"abc"_s,
                   u"a@b.c"_s,
                   u"Ann Lee"_s,
                   42},
        LaunchCase{
            "percent escape", {}, u"velmora:eventKey=k&screenName=Jos%E9"_s, true, u"k"_s, {}, u"Jos\u00e9"_s, nan},
        LaunchCase{"utf8 escapes stay two characters",
                   {},
                   u"velmora:eventKey=k&screenName=%C3%A9"_s,
                   true,
                   u"k"_s,
                   {},
                   u"\u00c3\u00a9"_s,
                   nan},
        LaunchCase{"unicode escape", {}, u"velmora:eventKey=k&screenName=%u263A"_s, true, u"k"_s, {}, u"\u263a"_s, nan},
        LaunchCase{
            "escaped plus is a blank", {}, u"velmora:eventKey=k&screenName=a%2Bb"_s, true, u"k"_s, {}, u"a b"_s, nan},
        LaunchCase{"lone percent stays", {}, u"velmora:eventKey=k&screenName=100%"_s, true, u"k"_s, {}, u"100%"_s, nan},
        LaunchCase{"slashes hide the key, none known", {}, u"velmora://eventKey=k&em=x"_s, false, {}, u"x"_s, {}, nan},
        LaunchCase{"slashes hide the key, one known", u"old"_s, u"velmora://eventKey=k"_s, true, u"old"_s, {}, {}, nan},
        LaunchCase{"no colon", u"old"_s, u"eventKey=k&em=x"_s, false, u"old"_s, {}, {}, nan},
        LaunchCase{"empty", {}, QString(), false, {}, {}, {}, nan},
        LaunchCase{"colon ends the body", {}, u"velmora:eventKey=a:b&em=x"_s, true, u"a"_s, {}, {}, nan},
        LaunchCase{"only an e-mail address", {}, u"velmora:em=x@y"_s, false, {}, u"x@y"_s, {}, nan},
        LaunchCase{"empty key refuses", u"old"_s, u"velmora:eventKey=&em=x"_s, false, u""_s, u"x"_s, {}, nan},
        LaunchCase{"digits then letters", {}, u"velmora:eventKey=k&pl_al=12ab"_s, true, u"k"_s, {}, {}, 12},
        LaunchCase{"letters only", {}, u"velmora:eventKey=k&pl_al=ab"_s, true, u"k"_s, {}, {}, nan},
        LaunchCase{"hexadecimal", {}, u"velmora:eventKey=k&pl_al=0x1F"_s, true, u"k"_s, {}, {}, 31},
        LaunchCase{"no octal", {}, u"velmora:eventKey=k&pl_al=010"_s, true, u"k"_s, {}, {}, 10},
        LaunchCase{"signed with blanks", {}, u"velmora:eventKey=k&pl_al= -7"_s, true, u"k"_s, {}, {}, -7},
        LaunchCase{"later pair wins", {}, u"velmora:eventKey=a&eventKey=b"_s, true, u"b"_s, {}, {}, nan},
        LaunchCase{"second equals ends the value", {}, u"velmora:eventKey=a=b"_s, true, u"a"_s, {}, {}, nan},
        LaunchCase{
            "pieces without a name are skipped", {}, u"velmora:=x&&eventKey=k&junk"_s, true, u"k"_s, {}, {}, nan}),
    [](const auto &info) {
        std::string name = info.param.name;
        // Test names may hold only letters, digits and underscores, so "no colon" becomes
        // "no_colon". Names must still differ after this change. The cast is needed because
        // `isalnum` is undefined for negative characters.
        for (char &ch : name)
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(LaunchString, EmptyDomainLabelLeavesTheLabel)
{
    PL_RootVariableVO record;
    // The default is read from the record, so the test does not depend on its text.
    const QString label = record.mobileWSDLDomain();
    record.InitializeMeetingParameters(u"velmora:eventKey=k&wsdlDomain="_s);
    EXPECT_EQ(record.mobileWSDLDomain(), label);
    // A label with text does replace the default, and the string needs no event key for that.
    record.InitializeMeetingParameters(u"velmora:wsdlDomain=qa"_s);
    EXPECT_EQ(record.mobileWSDLDomain(), u"qa");
}

TEST(LaunchString, WritesNoneAsNullAndWholeNumbersPlainly)
{
    PL_RootVariableVO record;
    record.setMobileWSDLDomain(u"qa"_s);
    // Unknown texts are written as the word null and an unknown number as NaN, so all five names
    // appear in every string.
    EXPECT_EQ(record.serializeStartupRootVariables(),
              u"velmora:eventKey=null&em=null&screenName=null&pl_al=NaN&wsdlDomain=qa");
    record.setPl_al(42);
    record.setEventKey(u"k"_s);
    // The number is held as a double but written as 42, without a fraction.
    EXPECT_EQ(record.serializeStartupRootVariables(),
              u"velmora:eventKey=k&em=null&screenName=null&pl_al=42&wsdlDomain=qa");
}

// Names that the written form used to take apart: each comes back whole, but
// for "+", which reading always turns into a blank.
TEST(LaunchString, RoundTripsNamesThatHoldTheSyntax)
{
    // Each name would be misread if written as it stands. "a=b" would end at the second equals
    // sign, "Dr: Who" at the colon, and "100% %41 %u0041" would come back as "100% A A".
    const std::pair<QString, QString> names[] = {
        {u"Ann Lee"_s, u"Ann Lee"_s},
        {u"Tom & Jerry"_s, u"Tom & Jerry"_s},
        {u"a=b"_s, u"a=b"_s},
        {u"Dr: Who"_s, u"Dr: Who"_s},
        {u"100% %41 %u0041"_s, u"100% %41 %u0041"_s},
        {u"x&eventKey=hijack"_s, u"x&eventKey=hijack"_s},
        {u"Zo\u00eb \u263a"_s, u"Zo\u00eb \u263a"_s},
        {u"C++"_s, u"C  "_s},
    };
    for (const auto &[name, expected] : names) {
        PL_RootVariableVO written;
        written.setEventKey(u"key"_s);
        written.setEm(u"a@b.c"_s);
        written.setPl_al(42);
        written.setMobileWSDLDomain(u"qa"_s);
        written.setScreenName(name);

        // A fresh record, so every field checked below comes from the string and not from the
        // setters above.
        PL_RootVariableVO read;
        EXPECT_TRUE(read.InitializeMeetingParameters(written.serializeStartupRootVariables())) << name.toStdString();
        EXPECT_EQ(read.screenName(), expected) << name.toStdString();
        // For "x&eventKey=hijack" this is the decisive check: an unescaped name would add a later
        // pair, and the later pair wins.
        EXPECT_EQ(read.eventKey(), u"key") << name.toStdString();
        EXPECT_EQ(read.em(), u"a@b.c");
        EXPECT_EQ(read.pl_al(), 42);
        EXPECT_EQ(read.mobileWSDLDomain(), u"qa");
    }
}

TEST(LaunchString, KnowsTheParticipantWithoutAnAttendeeId)
{
    PL_RootVariableVO record;
    EXPECT_FALSE(record.hasInitiatializedUserVariables());
    // Address and name are enough, even in a string that has no event key and no `pl_al`.
    record.InitializeMeetingParameters(u"velmora:em=a@b&screenName=Ann"_s);
    EXPECT_TRUE(record.hasInitiatializedUserVariables()); // NaN counts as known
    // Unlike NaN, a zero id makes the participant count as unknown, although address and name are
    // still set.
    record.setPl_al(0);
    EXPECT_FALSE(record.hasInitiatializedUserVariables());
}

struct HostCase
{
    const char *name;
    PL_RootVariableVO::HostParameters parameters;
    // The cases fill these by position, so their order must match the columns of the table.
    bool playback, presenter, ve, recordingApp, halden;
};

TEST(HostParameters, ReadEachFlagByItsOwnRule)
{
    // The rules differ on purpose between flags. `p` must be exactly "1", so "true" does not set
    // it, and it yields to `pb` when both are given. `ve` is set by its text whatever that says,
    // even "false". `isRecordingApp` accepts "true" in any case but not "1", while `fhl` accepts
    // only the lower-case "true".
    const HostCase cases[] = {
        {"playback wins over presenter", {{u"pb"_s, u"1"_s}, {u"p"_s, u"1"_s}}, true, false, false, false, false},
        {"presenter", {{u"p"_s, u"1"_s}}, false, true, false, false, false},
        {"presenter needs exactly 1", {{u"p"_s, u"true"_s}}, false, false, false, false, false},
        {"ve holding false", {{u"ve"_s, u"false"_s}}, false, false, true, false, false},
        {"empty ve", {{u"ve"_s, u""_s}}, false, false, false, false, false},
        {"recorder in capitals", {{u"isRecordingApp"_s, u"TRUE"_s}}, false, false, false, true, false},
        {"recorder needs true", {{u"isRecordingApp"_s, u"1"_s}}, false, false, false, false, false},
        {"halden exactly true", {{u"fhl"_s, u"True"_s}}, false, false, false, false, false},
        {"halden", {{u"fhl"_s, u"true"_s}}, false, false, false, false, true},
    };
    for (const HostCase &c : cases) {
        PL_RootVariableVO record(c.parameters);
        EXPECT_EQ(record.isRecordingPlayback(), c.playback) << c.name;
        EXPECT_EQ(record.isPresenter(), c.presenter) << c.name;
        EXPECT_EQ(record.ve(), c.ve) << c.name;
        EXPECT_EQ(record.isRecordingApp(), c.recordingApp) << c.name;
        EXPECT_EQ(record.showHaldenLogo(), c.halden) << c.name;
    }
}

TEST(HostParameters, TextsNumbersAndAbsence)
{
    PL_RootVariableVO none; // no parameter object: defaults
    EXPECT_TRUE(none.eventKey().isNull());
    EXPECT_TRUE(std::isnan(none.pl_al()));

    // Several host names are shorter than the fields they fill: `c_ek` sets the event key, `sn`
    // the screen name, `s` the presentation session id, `murl` the meeting code URL, `af` the
    // account-free flag and `ed` the agenda flag.
    PL_RootVariableVO record(PL_RootVariableVO::HostParameters{{u"c_ek"_s, u"ek"_s},
                                                               {u"sn"_s, u"Ann"_s},
                                                               {u"s"_s, u"77"_s},
                                                               {u"pl_al"_s, u" 0x10 "_s},
                                                               {u"murl"_s, u"http://m"_s},
                                                               {u"af"_s, u"1"_s},
                                                               {u"ed"_s, u"1"_s},
                                                               {u"enableStageVideo"_s, u"1"_s}});
    EXPECT_EQ(record.eventKey(), u"ek");
    EXPECT_EQ(record.screenName(), u"Ann");
    EXPECT_EQ(record.presentationSessionId(), u"77");
    // Blanks around the number are dropped and the hexadecimal prefix is understood: 0x10 is 16.
    EXPECT_EQ(record.pl_al(), 16);
    EXPECT_EQ(record.meetingCodeUrl(), u"http://m");
    EXPECT_TRUE(record.isAccountFreeMeeting() && record.showAgenda() && record.enableStageVideo());
    // A parameter that is not given leaves its text null, even when others are present.
    EXPECT_TRUE(record.websrv().isNull());

    EXPECT_EQ(PL_RootVariableVO(PL_RootVariableVO::HostParameters{{u"pl_al"_s, u""_s}}).pl_al(), 0);
    // Here the whole text must be a number. The launch string is more lenient and would read 12
    // from the same text.
    EXPECT_TRUE(std::isnan(PL_RootVariableVO(PL_RootVariableVO::HostParameters{{u"pl_al"_s, u"12px"_s}}).pl_al()));
}

using SignInReply = testing_support::SessionTest;

TEST_F(SignInReply, SetsFieldsParticipantAndSessionId)
{
    // The model's own record, as the checks on the current user and the session id look at the
    // model.
    PL_RootVariableVO &record = *model().rootVariableVO();
    // The attributes cover decoding ("%20" and "+" both become blanks), a number followed by a
    // letter ("42x" gives 42) and a name the record does not know, which must not make the reply
    // fail.
    const auto reply = PL_RootVariableVO::rootAttributes(
        uR"(<?xml version="1.0"?><login eventKey="ek" websrv="web.example" srv="media.example"
            presentationSessionID="1234" screenName="Ann%20B+Lee" em="a@b.c" isPresenter="True" pl_al="42x"
            vf="3" appPath="app" other="ignored"/>)"_s);
    ASSERT_TRUE(reply);
    EXPECT_TRUE(record.InitializeParametersFromXML(reply));
    EXPECT_EQ(record.eventKey(), u"ek");
    EXPECT_EQ(record.srv(), u"media.example");
    EXPECT_EQ(record.screenName(), u"Ann B Lee");
    EXPECT_EQ(record.pl_al(), 42);
    EXPECT_EQ(record.versionFramework(), u"3");
    EXPECT_TRUE(record.isPresenter());
    EXPECT_FALSE(model().isPresenter()) << "the reply changes no role";
    // Reading the reply also names the model's current user, with the decoded name and not the raw
    // attribute.
    EXPECT_EQ(model().currentUser()->name(), u"Ann B Lee");
    EXPECT_EQ(model().sessionID(), 1234);
}

// Whatever order the reply lists them in, the pictures are made absolute with
// its own web host and path.
TEST_F(SignInReply, BuildsPicturesFromTheFinalHostAndPath)
{
    const QString orders[] = {
        uR"(<r websrv="web" appPath="app" bg="b.jpg" logo="l.png"/>)"_s,
        uR"(<r bg="b.jpg" logo="l.png" websrv="web" appPath="app"/>)"_s,
        uR"(<r bg="b.jpg" appPath="app" logo="l.png" websrv="web"/>)"_s,
    };
    for (const QString &xml : orders) {
        PL_RootVariableVO record;
        record.setWebsrv(u"stale"_s);
        EXPECT_TRUE(record.InitializeParametersFromXML(PL_RootVariableVO::rootAttributes(xml)));
        // The address is host, path and file name joined by slashes, here "web", "app" and
        // "b.jpg".
        EXPECT_EQ(record.bg(), u"http://web/app/b.jpg") << xml.toStdString();
        EXPECT_EQ(record.logo(), u"http://web/app/l.png") << xml.toStdString();
    }
}

TEST_F(SignInReply, RefusesNoDocumentAndReadsOddSessionIds)
{
    PL_RootVariableVO &record = *model().rootVariableVO();
    // Text that is not XML gives no attributes, so it is refused in the same way as the missing
    // document below.
    EXPECT_FALSE(record.InitializeParametersFromXML(PL_RootVariableVO::rootAttributes(u"not xml"_s)));
    EXPECT_FALSE(record.InitializeParametersFromXML(std::nullopt));

    EXPECT_TRUE(record.InitializeParametersFromXML(PL_RootVariableVO::rootAttributes(u"<r bg=\"b\"/>"_s)));
    // With neither host nor path known, each is written into the address as the word null. The
    // reply is still accepted.
    EXPECT_EQ(record.bg(), u"http://null/null/b");
    EXPECT_EQ(model().sessionID(), 0); // no session id: 0
    record.InitializeParametersFromXML(PL_RootVariableVO::rootAttributes(u"<r presentationSessionID=\"x1\"/>"_s));
    // An id that is present but not a number gives NaN, which keeps it apart from a missing one,
    // read as 0.
    EXPECT_TRUE(std::isnan(model().sessionID()));
}

} // namespace
