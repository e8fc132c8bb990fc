// The link entry and its dialog: what a pressed Load announces or refuses,
// what the device remembers, and when the dialog makes the video the shared
// content and goes.

#include "WebVideoFixture.h"
#include "features/webvideo/YouTubeLoaderModal.h"
#include "platform/device/LocalStore.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using session::MeetingEvent;
using webvideo::YouTubeLoaderModal;
using webvideo::YouTubePresenterControl;

namespace {

class LinkEntryTest : public testing_support::WebVideoTest
{
protected:
    void SetUp() override
    {
        WebVideoTest::SetUp();
        model().setPlLocalSharedObject(device::LocalStore::open(u"pl_local"_s, storeDir.path()));
        session::Deployment::setCurrent(session::Deployment::fromSettings(
            {{u"video.host"_s, u"www.video.example"_s}, {u"video.short.host"_s, u"vid.example"_s}}));
        model().messageTarget()->listen(MeetingEvent::ON_YOUTUBE_LOAD, &listener, [this](const session::BusEvent &e) {
            announced.push_back(e.eventData().toString());
        });
    }
    void TearDown() override
    {
        session::Deployment::setCurrent(session::Deployment::fromSettings({}));
        WebVideoTest::TearDown();
    }

    QTemporaryDir storeDir;
    QObject listener;
    std::vector<QString> announced;
};

TEST_F(LinkEntryTest, LoadAnnouncesAValidLinkAndRefusesTheRest)
{
    const webvideo::VideoLinks links = webvideo::VideoLinks::fromDeployment(session::Deployment::current());
    YouTubePresenterControl control(links);
    EXPECT_EQ(control.howToCopyLabel(), u"Just copy (Ctrl-C) and paste (Ctrl-V) the URL of your video:");
    EXPECT_EQ(YouTubePresenterControl::hintFor(u"Mac OS 10.15"_s),
              u"Just copy (Command-C) and paste (Command-V) the URL of your video:");

    control.setLinkText(u"http://www.video.example/watch?v=abcdefghijk&t=1"_s);
    control.load();
    control.load();
    EXPECT_EQ(announced, (std::vector<QString>{u"abcdefghijk"_s, u"abcdefghijk"_s}));

    // Too short, no link at all, or an id with characters that no id has.
    for (const QString &text : {u"http://www.video.example/watch?v=short"_s,
                                u"abcdefghijk"_s,
                                u"http://vid.example/abc/../defg"_s,
                                u"http://vid.example/abc%22defgh"_s}) {
        announced.clear();
        const size_t before = boxes().size();
        control.setLinkText(text);
        control.load();
        EXPECT_TRUE(announced.empty()) << text.toStdString();
        ASSERT_EQ(boxes().size(), before + 1) << text.toStdString();
        EXPECT_EQ(boxes().back(), std::pair(u"That doesn't seem to be a valid YouTube URL"_s, u"Invalid URL"_s));
    }

    // What was typed last is remembered even when refused, and the next entry shows it.
    EXPECT_EQ(model().plLocalSharedObject()->value(u"YouTubeVideoID"_s).toString(), u"http://vid.example/abc%22defgh");
    YouTubePresenterControl next(links);
    EXPECT_EQ(next.linkText(), u"http://vid.example/abc%22defgh");
}

TEST_F(LinkEntryTest, TheDialogSharesTheChosenVideoAndClosesOnAnyContentChange)
{
    mainObject.setProperty(u"FlexPaperSharingOn"_s, amf::Value(true));
    QPointer<YouTubeLoaderModal> dialog = YouTubeLoaderModal::open(layer);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title(), u"Play a YouTube Video");
    EXPECT_TRUE(dialog->control()->inModal());
    const int open = layer.rowCount();

    // A refused link keeps it open for a correction.
    dialog->control()->setLinkText(u"nonsense"_s);
    dialog->control()->load();
    EXPECT_TRUE(dialog);
    dialog->control()->setLinkText(u"http://vid.example/abcdefghijk"_s);
    dialog->control()->load();
    EXPECT_TRUE(slot(u"YouTubeSharingOn").toBool());
    EXPECT_FALSE(slot(u"FlexPaperSharingOn").toBool());
    EXPECT_LT(layer.rowCount(), open + 1);
    EXPECT_TRUE(testing_support::waitUntil([&] { return dialog.isNull(); }));

    // Another one goes when the shown content changes, on Close, when the
    // presenter is made a viewer, and at the meeting's end.
    for (QStringView reason :
         {MeetingEvent::CONTENT_ON, MeetingEvent::MAKE_VIEWER_SCREEN, session::EndOfMeetingEvent::END_OF_MEETING}) {
        QPointer<YouTubeLoaderModal> other = YouTubeLoaderModal::open(layer);
        model().messageTarget()->dispatchEvent(MeetingEvent(reason));
        EXPECT_TRUE(testing_support::waitUntil([&] { return other.isNull(); })) << reason.toString().toStdString();
    }
    QPointer<YouTubeLoaderModal> closed = YouTubeLoaderModal::open(layer);
    closed->control()->close();
    EXPECT_TRUE(testing_support::waitUntil([&] { return closed.isNull(); }));
    EXPECT_FALSE(slot(u"YouTubeVideoID").toBool());
}

} // namespace
