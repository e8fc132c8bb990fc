/*
 * Checks how a typed chat text becomes the markup of one line. The table runs texts through
 * messageMarkup, which escapes them and wraps the addresses it finds in links; further tests
 * measure the time findLinks and messageMarkup take on very long input, and read records with
 * missing or unexpected fields through fromRecord. Expected links are built by one helper, so the
 * link format is written down in a single place.
 */
#include "features/chat/ChatLine.h"
#include "features/chat/ChatMessages.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Both arguments are put in as they are, so a case whose address holds an ampersand must pass it
// already escaped, as &amp;.
QString anchor(const QString &target, const QString &shown)
{
    return u"<a href=\""_s + target + u"\"><span style=\"color:#99CCFF\">"_s + shown + u"</span></a>"_s;
}

struct MarkupCase
{
    const char *name;
    QString message;
    QString markup;
};

class ChatMarkup : public ::testing::TestWithParam<MarkupCase>
{};

TEST_P(ChatMarkup, ShowsTheTextAsTypedWithItsLinks)
{
    // The case name is added to the failure message because the markup alone seldom tells which
    // rule was meant.
    EXPECT_EQ(chat::messageMarkup(GetParam().message), GetParam().markup) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChatMarkup,
    ::testing::Values(
        MarkupCase{"markup", u"<b>hi</b> & <img src=x>"_s, u"&lt;b&gt;hi&lt;/b&gt; &amp; &lt;img src=x&gt;"_s},
        MarkupCase{"trimmed, quotes plain", u"  say \"it's\"  "_s, u"say \"it's\""_s},
        MarkupCase{
            "www gets a scheme", u"www.example.com"_s, anchor(u"http://www.example.com"_s, u"www.example.com"_s)},
        MarkupCase{"https kept",
                   u"see https://example.org/a?b=c"_s,
                   u"see "_s + anchor(u"https://example.org/a?b=c"_s, u"https://example.org/a?b=c"_s)},
        MarkupCase{"two scheme-less",
                   u"www.a.com and WWW.b.org"_s,
                   anchor(u"http://www.a.com"_s, u"www.a.com"_s) + u" and "_s +
                       anchor(u"http://WWW.b.org"_s, u"WWW.b.org"_s)},
        MarkupCase{"host without a dot", u"http://localhost/x"_s, u"http://localhost/x"_s},
        MarkupCase{"one character after the last dot", u"http://example.c"_s, u"http://example.c"_s},
        MarkupCase{"two characters after the last dot",
                   u"http://example.co"_s,
                   anchor(u"http://example.co"_s, u"http://example.co"_s)},
        // Found in the typed text, the ampersand stays inside the address.
        MarkupCase{"ampersand inside",
                   u"http://x.com/?a=1&b=2 ok"_s,
                   anchor(u"http://x.com/?a=1&amp;b=2"_s, u"http://x.com/?a=1&amp;b=2"_s) + u" ok"_s},
        MarkupCase{"optional host part",
                   u"ftp.mirror.example.net/pub"_s,
                   anchor(u"http://ftp.mirror.example.net/pub"_s, u"ftp.mirror.example.net/pub"_s)},
        MarkupCase{"ends at a character outside the address",
                   u"(www.example.com)"_s,
                   u"("_s + anchor(u"http://www.example.com"_s, u"www.example.com"_s) + u")"_s},
        MarkupCase{"quote ends the address",
                   u"www.example.com\"onclick=x"_s,
                   anchor(u"http://www.example.com"_s, u"www.example.com"_s) + u"\"onclick=x"_s}),
    [](const auto &info) {
        std::string name = info.param.name;
        // Test names may hold only letters, digits and underscores, so "two scheme-less" becomes
        // two_scheme_less. Names that differ only in punctuation would collide and must be avoided
        // in the table.
        for (char &c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(ChatLinks, SearchStaysLinearOnHostileText)
{
    // Text that makes a backtracking search revisit every start: each "www."
    // is followed by a long run that never becomes an address.
    QString hostile;
    // 100,000 repeats of five characters make half a million, enough for quadratic work to run far
    // past the limit of two seconds.
    for (int i = 0; i < 100'000; ++i)
        hostile += u"www.-"_s;
    QElapsedTimer timer;
    timer.start();
    const QList<chat::TextLink> links = chat::findLinks(hostile);
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_TRUE(links.isEmpty());

    // About a million letters that need no escaping, so the markup must have exactly the length of
    // the text.
    const QString megabyte(1 << 20, u'a');
    timer.restart();
    EXPECT_EQ(chat::messageMarkup(megabyte).size(), megabyte.size());
    EXPECT_LT(timer.elapsed(), 2000);
}

TEST(ChatRecord, MissingFieldsReadAsEmptyAndNamesStayPlain)
{
    const chat::ChatMessage empty = chat::ChatMessage::fromRecord(amf::Value::object());
    EXPECT_TRUE(empty.username.isEmpty() && empty.to.isEmpty() && empty.markup.isEmpty());
    // A value that is no object at all is read like a record without fields.
    const chat::ChatMessage notARecord = chat::ChatMessage::fromRecord(amf::Value(3));
    EXPECT_TRUE(notARecord.message.isEmpty());

    // The number 7 sent as the message is turned into the text "7". The name keeps its angle
    // brackets, unlike the markup, so it must be drawn as plain text wherever it is shown.
    const chat::ChatMessage line =
        chat::ChatMessage::fromRecord(amf::Value::object({{u"username"_s, amf::Value(u"<i>Ann</i>"_s)},
                                                          {u"to"_s, amf::Value(u"All"_s)},
                                                          {u"message"_s, amf::Value(7)}}));
    EXPECT_EQ(line.username, u"<i>Ann</i>"_s); // drawn as plain text
    EXPECT_EQ(line.markup, u"7"_s);
}

} // namespace
