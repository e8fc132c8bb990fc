// The video service's addresses, the ids taken from pasted links, and the
// letter-boxing of the player.

#include "features/webvideo/VideoLinks.h"
#include "features/webvideo/PlayerFit.h"
#include "session/Deployment.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using webvideo::VideoLinks;

namespace {

// Both hosts are given bare, without a scheme, and no metadata host is set.
VideoLinks links()
{
    return VideoLinks::fromDeployment(session::Deployment::fromSettings(
        {{u"video.host"_s, u"www.video.example"_s}, {u"video.short.host"_s, u"vid.example"_s}}));
}

struct LinkCase
{
    const char *text;
    // Empty when the text holds no link that is recognised.
    const char *id; // what the link names, before the id's length is checked
};

TEST(VideoLinks, TakesTheIdThatFollowsTheFirstPrefix)
{
    // The prefix may stand anywhere in the text, but must match exactly: http and not https, lower
    // case, and v as the first parameter. The id ends at a space, at the & or ? that opens further
    // parameters, or where another prefix begins, hence "abcd" in the fourth case. "short" comes
    // back as it is, since length is not judged here.
    const LinkCase cases[] = {
        {"http://www.video.example/watch?v=abcdefghijk", "abcdefghijk"},
        {"http://www.video.example/watch?v=abcdefghijk&t=10s&list=x", "abcdefghijk"},
        {"see http://www.video.example/watch?v=A-b_C1d2E3f there", "A-b_C1d2E3f"},
        {"http://www.video.example/watch?v=abcdhttp://www.video.example/watch?v=zzz", "abcd"},
        {"http://www.video.example/watch?v=short", "short"},
        {"http://vid.example/abcdefghijk?t=4", "abcdefghijk"},
        {"http://www.video.example/watch?feature=x&v=abcdefghijk", ""},
        {"https://www.video.example/watch?v=abcdefghijk", ""},
        {"www.video.example/watch?v=abcdefghijk", ""},
        {"abcdefghijk", ""},
        {"HTTP://WWW.VIDEO.EXAMPLE/watch?v=abcdefghijk", ""},
    };
    const VideoLinks l = links();
    // Qt compares a null and an empty string as equal, so either result satisfies the cases that
    // expect no id.
    for (const LinkCase &c : cases)
        EXPECT_EQ(l.videoIdFromLink(QString::fromUtf8(c.text)), QString::fromUtf8(c.id)) << c.text;
}

TEST(VideoLinks, AnIdIsLettersDigitsDashAndUnderscoreAlone)
{
    // The single "x" passes because this check looks at characters and leaves the length to
    // others.
    for (const QString &good : {u"abcdefghijk"_s, u"A-b_C1d2E3f"_s, u"x"_s})
        EXPECT_TRUE(webvideo::isValidVideoId(good)) << good.toStdString();
    // Most of these would change the path, query or script they were placed in. The percent sign
    // is refused as such, without decoding what follows, and the accented e fails because only
    // ASCII letters count.
    for (const QString &bad : {u""_s,
                               u"abc/../defg"_s,
                               u"abc?x=1&y=2"_s,
                               u"abc def"_s,
                               u"abc\"+alert"_s,
                               u"abc%2fdefgh"_s,
                               u"ab\u00e9cdefghij"_s,
                               u"abc#defghij"_s})
        EXPECT_FALSE(webvideo::isValidVideoId(bad)) << bad.toStdString();
}

TEST(VideoLinks, AddressesCarryTheFixedPathsAndQueries)
{
    const VideoLinks l = links();
    // A bare host gets https in the addresses that are loaded, although pasted links are
    // recognised by http.
    EXPECT_EQ(l.viewerPlayerUrl(), QUrl(u"https://www.video.example/apiplayer?version=3"_s));
    EXPECT_EQ(
        l.presenterPlayerUrl(u"abcdefghijk"_s),
        QUrl(u"https://www.video.example/v/abcdefghijk?version=3&controls=1&modestbranding=1&rel=0&showinfo=0&fs=1"_s));
    const QUrl metadata = l.metadataUrl(u"abcdefghijk"_s);
    EXPECT_EQ(metadata.path(), u"/feeds/api/videos/abcdefghijk");
    // Read item by item, so the order of the parameters does not matter here; the comparison of
    // the whole text further down does fix it.
    EXPECT_EQ(QUrlQuery(metadata).queryItemValue(u"v"_s), u"2");
    EXPECT_EQ(QUrlQuery(metadata).queryItemValue(u"format"_s), u"5");

    // An id that is none reaches no address.
    EXPECT_TRUE(l.presenterPlayerUrl(u"../../x?y"_s).isEmpty());
    EXPECT_TRUE(l.metadataUrl(u"a b"_s).isEmpty());

    // A host may name its scheme; links still name the bare host.
    const VideoLinks local = VideoLinks::fromDeployment(session::Deployment::fromSettings(
        {{u"video.host"_s, u"http://127.0.0.1:8080"_s}, {u"video.metadata.host"_s, u"http://127.0.0.1:8080"_s}}));
    // The scheme given with the host is kept, in place of the https that a bare host receives.
    EXPECT_EQ(local.viewerPlayerUrl(), QUrl(u"http://127.0.0.1:8080/apiplayer?version=3"_s));
    EXPECT_EQ(local.metadataUrl(u"abc"_s).toString(), u"http://127.0.0.1:8080/feeds/api/videos/abc?v=2&format=5");
    EXPECT_EQ(local.watchPrefix(), u"http://127.0.0.1:8080/watch?v=");
}

TEST(PlayerFit, LetterBoxesByTheVideosShape)
{
    struct Case
    {
        double w = 0, h = 0;
        bool wide = false;
        QRectF expected;
    };
    // Wide means 16:9, otherwise 4:3. In 800 by 300 the height limits, so the width is 300 * 16 /
    // 9 = 1600 / 3 and the bars are at the sides. In 400 by 400 the width limits: 400 * 3 / 4 =
    // 300 high, with 50 above. The last case, 80 * 9 / 16 = 45 high with 7.5 above, shows that
    // nothing is rounded to whole pixels.
    const Case cases[] = {
        {800, 300, true, {400.0 / 3, 0, 1600.0 / 3, 300}},
        {400, 400, false, {0, 50, 400, 300}},
        {640, 480, true, {0, 60, 640, 360}},
        {640, 480, false, {0, 0, 640, 480}},
        {80, 60, true, {0, 7.5, 80, 45}},
    };
    for (const Case &c : cases) {
        const QRectF r = webvideo::fitPlayer(c.w, c.h, c.wide);
        // Thirds have no exact double value, so the sides are compared within a small tolerance.
        EXPECT_NEAR(r.x(), c.expected.x(), 1e-9) << c.w << "x" << c.h;
        EXPECT_NEAR(r.y(), c.expected.y(), 1e-9) << c.w << "x" << c.h;
        EXPECT_NEAR(r.width(), c.expected.width(), 1e-9) << c.w << "x" << c.h;
        EXPECT_NEAR(r.height(), c.expected.height(), 1e-9) << c.w << "x" << c.h;
    }
}

} // namespace
