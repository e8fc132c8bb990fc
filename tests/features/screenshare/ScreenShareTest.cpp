/*
 * Tests the viewer's side of screen sharing, from the start record on the bus or in the slots to
 * the picture's place on the screen. The fixture plays the server: send() delivers live or
 * replayed events, and shareOn() writes the stored state that a late joiner finds. A record is
 * read into a ScreenSharingVO, which yields the stream name and the size, and the display lays the
 * picture out when the scheduler runs a frame. Further tests decide between the viewer's and the
 * presenter's side of the panel. The last ones feed recorded pictures through a media track.
 */
#include "../../session/SessionFixture.h"
#include "features/screenshare/ScreenShareDisplay.h"
#include "features/screenshare/ScreenSharingDisplayControls.h"
#include "features/screenshare/ScreenSharingManager.h"
#include "features/screenshare/ScreenSharingParameters.h"
#include "features/screenshare/ViewerDisplay.h"
#include "platform/composition/GapElement.h"
#include "platform/composition/MediaContainer.h"
#include "platform/media/VideoEncoder.h"
#include "session/LogManager.h"
#include "session/MeetingEvent.h"
#include "session/ScreenSharingVO.h"
#include "session/TrackUtilities.h"

#include "Wait.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace screenshare;
using session::MeetingEvent;
using session::ScreenSharingVO;

namespace {

// The main shared object's slots, as the server last wrote them.
class FakeSlots : public QObject, public session::SharedSlots
{
    Q_OBJECT
    Q_INTERFACES(session::SharedSlots)
public:
    amf::Value getProperty(QStringView name) const override { return values.value(name.toString()); }
    QHash<QString, amf::Value> values;
};

// Keeps the log lines in memory so that a test can search them for part of a message without
// depending on the full wording.
struct LogLines : session::LogManager::Target
{
    void write(const QString &line) override { lines.push_back(line); }
    bool contains(QStringView part) const
    {
        return std::any_of(lines.begin(), lines.end(), [&](const QString &l) { return l.contains(part); });
    }
    std::vector<QString> lines;
};

amf::Value startRecord(amf::Members members) { return amf::Value::object(std::move(members)); }

// The usual share of these tests. Version 3, session 2 and "flv", with the fixture's session id
// 77, give the stream name "Sharing77_2". The user name holds markup on purpose, to show that it
// is passed on letter by letter.
amf::Value shareOf(double width, double height)
{
    return startRecord({{u"Version"_s, 3},
                        {u"ScreenSharingSessionsConducted"_s, 2},
                        {u"FileType"_s, u"flv"_s},
                        {u"UserName"_s, u"Ada <b>"_s},
                        {u"Width"_s, width},
                        {u"Height"_s, height}});
}

class ScreenShareTest : public testing_support::SessionTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, because model() is used right after it. The id 77 set here
        // is the number found in the expected stream names.
        SessionTest::SetUp();
        model().setPlMainSharedObject(&slots);
        model().rootVariableVO()->setPresentationSessionId(u"77"_s);
        // Keeps the value of each full-screen event in order, so a test can check both how often
        // the mode changed and in which direction.
        bus()->listen(MeetingEvent::TAB_FULLSCREEN_LOCAL, &fullScreenEvents, [this](const session::BusEvent &e) {
            fullScreenSeen.push_back(e.eventData().toBool());
        });
    }
    session::MessageTarget *bus() { return model().messageTarget(); }
    void send(QStringView type, amf::Value data = amf::Value::null())
    {
        bus()->dispatchEvent(MeetingEvent(type, false, false, std::move(data)));
    }
    void shareOn(const amf::Value &record)
    {
        // Writes the slots without sending an event, which is the situation of someone who joins
        // while a share is already on.
        slots.values[MeetingEvent::SCREEN_SHARE_START.toString()] = record;
        slots.values[MeetingEvent::SCREEN_SHARING_ON.toString()] = true;
    }

    FakeSlots slots;
    QObject fullScreenEvents;
    std::vector<bool> fullScreenSeen;
};

TEST_F(ScreenShareTest, StreamNameFollowsVersionAndFileType)
{
    struct Case
    {
        const char *what;
        amf::Members record;
        QString name;
    };
    // A name needs a version of at least 2 in these cases; version 1 or none gives an empty name.
    // "mp4" wraps the name, as in "mp4:Sharing77_2.mp4", while "flv", an empty type and no type
    // leave it bare. A version sent as the text "3" counts like the number.
    const Case cases[] = {
        {"mp4",
         {{u"Version"_s, 2}, {u"ScreenSharingSessionsConducted"_s, 2}, {u"FileType"_s, u"mp4"_s}},
         u"mp4:Sharing77_2.mp4"_s},
        {"flv",
         {{u"Version"_s, 3}, {u"ScreenSharingSessionsConducted"_s, 2}, {u"FileType"_s, u"flv"_s}},
         u"Sharing77_2"_s},
        {"no file type",
         {{u"Version"_s, 2}, {u"ScreenSharingSessionsConducted"_s, 5}, {u"FileType"_s, u""_s}},
         u"Sharing77_5"_s},
        {"version as text", {{u"Version"_s, u"3"_s}, {u"ScreenSharingSessionsConducted"_s, u"4"_s}}, u"Sharing77_4"_s},
        {"version 1", {{u"Version"_s, 1}, {u"ScreenSharingSessionsConducted"_s, 2}}, u""_s},
        {"no version", {{u"ScreenSharingSessionsConducted"_s, 2}, {u"FileType"_s, u"mp4"_s}}, u""_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScreenSharingVO vo;
        vo.loadFromRecordingCommandArguments(startRecord(c.record));
        EXPECT_EQ(session::determineStreamNameFromScreenSharingVO(vo), c.name);
    }
}

TEST_F(ScreenShareTest, RecordAndSlotReadersKeepTheirDefaults)
{
    const ScreenSharingVO fresh;
    EXPECT_EQ(fresh.recordingPlaybackVersion, 2);
    EXPECT_FALSE(fresh.isPresenterStart);

    ScreenSharingVO vo;
    vo.loadFromRecordingCommandArguments(shareOf(1280, 1024));
    EXPECT_FALSE(vo.isPresenterStart);
    EXPECT_EQ(vo.userName, u"Ada <b>"_s);
    // The same object is loaded again with a record that holds a single field. It now reads as a
    // presenter's start, and the width becomes NaN: a value absent from the new record must not
    // survive as the 1280 of the old one.
    vo.loadFromRecordingCommandArguments(startRecord({{u"screenSharingArguments"_s, u"x"_s}}));
    EXPECT_TRUE(vo.isPresenterStart);
    EXPECT_TRUE(std::isnan(vo.width));

    // With no slot written, the sizes read as 0 and the share state as the text "false", not as a
    // boolean. Below, the height arrives as the text "1080" and is still read as a number.
    EXPECT_EQ(ScreenSharingParameters::Width(), 0);
    EXPECT_EQ(ScreenSharingParameters::Height(), 0);
    EXPECT_EQ(ScreenSharingParameters::isScreenShareOn(), u"false"_s);
    slots.values[MeetingEvent::SCREEN_SHARING_SIZE.toString()] =
        startRecord({{u"width"_s, 1920}, {u"height"_s, u"1080"_s}});
    slots.values[MeetingEvent::SCREEN_SHARING_ON.toString()] = true;
    EXPECT_EQ(ScreenSharingParameters::Width(), 1920);
    EXPECT_EQ(ScreenSharingParameters::Height(), 1080);
    EXPECT_EQ(ScreenSharingParameters::isScreenShareOn(), u"true"_s);
}

TEST_F(ScreenShareTest, StartShowsTheSignOnceAndAStopEndsTheShare)
{
    ScreenShareDisplay display;
    display.setViewSize(1000, 700);
    send(MeetingEvent::SCREEN_SHARE_START, shareOf(1280, 1024));
    EXPECT_TRUE(display.started());
    EXPECT_TRUE(display.pleaseWaitShown());
    EXPECT_EQ(display.streamName(), u"Sharing77_2"_s);
    EXPECT_EQ(display.userName(), u"Ada <b>"_s);
    EXPECT_EQ(display.controls()->userName(), u"Ada <b>"_s);
    // The layout is read after a frame has run. Fitting 1280 x 1024 into 1000 x 700 takes the
    // smaller scale, 700 / 1024, so the width is 1280 * 700 / 1024 = 875 and each side keeps (1000
    // - 875) / 2 = 62.5.
    scheduler.runFrame();
    EXPECT_EQ(display.pictureRect(), QRectF(62.5, 0, 875, 700));

    // The presenter's second start confirms the first: new size, no sign, same stream.
    send(MeetingEvent::SCREEN_SHARE_START, shareOf(768, 1024));
    EXPECT_FALSE(display.pleaseWaitShown());
    EXPECT_EQ(display.sourceSize(), QSizeF(768, 1024));

    // A true value leaves the running share alone, while false ends it. The start after that
    // counts as a new first start, so the sign appears again.
    send(MeetingEvent::SCREEN_SHARING_ON, true);
    EXPECT_TRUE(display.started());
    send(MeetingEvent::SCREEN_SHARING_ON, false);
    EXPECT_FALSE(display.started());
    send(MeetingEvent::SCREEN_SHARE_START, shareOf(1280, 1024));
    EXPECT_TRUE(display.pleaseWaitShown());
    send(MeetingEvent::SCREEN_SHARE_STOP);
    EXPECT_FALSE(display.started());
    EXPECT_FALSE(display.pleaseWaitShown());
}

TEST_F(ScreenShareTest, OnesOwnShareAndEmptyRecordsChangeNothing)
{
    ScreenShareDisplay display;
    send(MeetingEvent::SCREEN_SHARE_START, amf::Value::null());
    EXPECT_FALSE(display.started());
    // While this user's own screen is being shared, the start record is ignored altogether: the
    // display neither starts nor keeps the record.
    model().setIsScreenSharing(true);
    send(MeetingEvent::SCREEN_SHARE_START, shareOf(1280, 1024));
    EXPECT_FALSE(display.started());
    EXPECT_FALSE(display.screenSharingVO().has_value());
}

TEST_F(ScreenShareTest, BadSizesAreLoggedAndThePictureDecides)
{
    auto log = std::make_shared<LogLines>();
    // The log is created before the target is added, and both come before the display, so that its
    // complaint about the size is caught.
    session::LogManager::createLog();
    session::LogManager::addTarget(log);
    ScreenShareDisplay display;
    display.setViewSize(1000, 700);
    // A width of 0 and a height of -4 do not keep the share from starting. The picture simply has
    // no area until a usable size is known.
    send(MeetingEvent::SCREEN_SHARE_START, startRecord({{u"Version"_s, 3}, {u"Width"_s, 0}, {u"Height"_s, -4}}));
    EXPECT_TRUE(display.started());
    EXPECT_TRUE(log->contains(u"unusable screen size"));
    scheduler.runFrame();
    EXPECT_TRUE(display.pictureRect().isEmpty());

    // Stream metadata names the size after all.
    display.onMetaData(startRecord({{u"width"_s, 1920}, {u"height"_s, 1080}}));
    scheduler.runFrame();
    // 1920 x 1080 is limited by the width here: 1080 * 1000 / 1920 = 562.5 high, which leaves (700
    // - 562.5) / 2 = 68.75 above and below.
    EXPECT_EQ(display.pictureRect(), QRectF(0, 68.75, 1000, 562.5));
}

TEST_F(ScreenShareTest, StripSwitchesZoomAndFullScreen)
{
    ScreenShareDisplay display;
    display.setViewSize(1000, 700);
    send(MeetingEvent::SCREEN_SHARE_START, shareOf(1280, 1024));
    // The button switches between the two zoom types, and the display begins with the fitted one.
    // At actual size the picture starts at the corner, smoothing is off, and the draw area grows
    // to 1280 x 1024, beyond the 1000 x 700 view.
    display.controls()->pressFit();
    EXPECT_EQ(display.zoomDisplayType(), ScreenSharingZoomDisplayTypes::ACTUAL_SIZE);
    EXPECT_FALSE(display.smoothing());
    scheduler.runFrame();
    EXPECT_EQ(display.pictureRect(), QRectF(0, 0, 1280, 1024));
    EXPECT_EQ(display.drawAreaSize(), QSizeF(1280, 1024));
    display.controls()->pressFit();
    EXPECT_EQ(display.zoomDisplayType(), ScreenSharingZoomDisplayTypes::FIT_TO_SCREEN);

    display.controls()->pressMaximize();
    EXPECT_TRUE(display.opaqueBackground());
    display.controls()->pressMaximize();
    EXPECT_EQ(fullScreenSeen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(display.opaqueBackground());

    // A stop while full screen leaves it and tells the bus.
    display.controls()->pressMaximize();
    send(MeetingEvent::SCREEN_SHARE_STOP);
    EXPECT_FALSE(model().isFullScreen());
    EXPECT_EQ(fullScreenSeen, (std::vector<bool>{true, false, true, false}));
}

TEST_F(ScreenShareTest, TapOrPointerShowsTheStrip)
{
    ScreenShareDisplay display;
    EXPECT_FALSE(display.controlsShown());
    display.tapped();
    EXPECT_TRUE(display.controlsShown());
    // A second tap must not hide the strip again: tapping shows it and does not toggle it. Here
    // the pointer leaving is what hides it.
    display.tapped();
    EXPECT_TRUE(display.controlsShown());
    display.pointerExited();
    EXPECT_FALSE(display.controlsShown());
    display.pointerEntered();
    EXPECT_TRUE(display.controlsShown());
}

TEST_F(ScreenShareTest, ALateJoinerStartsFromTheStoredRecord)
{
    // The slots are filled before the viewer is built, because it reads them on creation; no start
    // event follows that could begin the share instead.
    shareOn(shareOf(1920, 1080));
    ViewerDisplay viewer;
    EXPECT_EQ(viewer.state(), ViewerDisplay::State::ScreenSharingOn);
    EXPECT_TRUE(viewer.screenShareDisplay()->started());
    EXPECT_EQ(viewer.screenShareDisplay()->streamName(), u"Sharing77_2"_s);
    send(MeetingEvent::SCREEN_SHARING_ON, false);
    EXPECT_EQ(viewer.state(), ViewerDisplay::State::ScreenSharingOff);
    send(MeetingEvent::SCREEN_SHARE_START, shareOf(1920, 1080));
    EXPECT_EQ(viewer.state(), ViewerDisplay::State::ScreenSharingOff); // live: only the slot decides
    send(MeetingEvent::SCREEN_SHARING_ON, true);
    EXPECT_EQ(viewer.state(), ViewerDisplay::State::ScreenSharingOn);
}

TEST_F(ScreenShareTest, PlaybackFollowsTheReplayedCommands)
{
    // In a playback the stored slots do not decide: the share is marked as on there, yet the
    // viewer begins switched off and waits for the replayed start command. A seek ends the share
    // in the display, and the replayed stop switches the viewer off.
    model().rootVariableVO()->setIsRecordingPlayback(true);
    shareOn(shareOf(1920, 1080));
    ViewerDisplay viewer;
    EXPECT_EQ(viewer.state(), ViewerDisplay::State::ScreenSharingOff);
    send(MeetingEvent::SCREEN_SHARE_START, shareOf(1920, 1080));
    EXPECT_EQ(viewer.state(), ViewerDisplay::State::ScreenSharingOn);
    EXPECT_TRUE(viewer.screenShareDisplay()->started());
    send(MeetingEvent::ON_RECORDING_SEEK, 12);
    EXPECT_FALSE(viewer.screenShareDisplay()->started());
    send(MeetingEvent::SCREEN_SHARE_STOP);
    EXPECT_EQ(viewer.state(), ViewerDisplay::State::ScreenSharingOff);
}

TEST_F(ScreenShareTest, PanelShowsPresenterSideOnlyWhileNoOtherShareIsOn)
{
    using State = ScreenSharingManager::State;
    model().setIsPresenter(true);
    shareOn(shareOf(1280, 1024));
    ScreenSharingManager panel;
    EXPECT_EQ(model().screenShare(), &panel);
    // The user is a presenter, but somebody else's share is on, so connecting leads to the
    // viewer's side. The presenter's side appears once that share has ended.
    send(MeetingEvent::CONNECT);
    EXPECT_EQ(panel.state(), State::Viewer);

    // The slot is changed before the event is sent, so the panel finds the same answer whichever
    // of the two it reads.
    slots.values[MeetingEvent::SCREEN_SHARING_ON.toString()] = false;
    send(MeetingEvent::SCREEN_SHARING_ON, false);
    EXPECT_EQ(panel.state(), State::Presenter);

    // One's own share keeps the presenter side.
    model().setIsStartingScreenSharing(true);
    slots.values[MeetingEvent::SCREEN_SHARING_ON.toString()] = true;
    send(MeetingEvent::SCREEN_SHARING_ON, true);
    EXPECT_EQ(panel.state(), State::Presenter);

    // The request moves even a presenter with a share of their own to the viewer's side. The next
    // news that sharing is on weighs the role and the starting flag again and brings the
    // presenter's side back.
    send(MeetingEvent::MAKE_VIEWER_SCREEN);
    EXPECT_EQ(panel.state(), State::Viewer);
    send(MeetingEvent::SCREEN_SHARING_ON, true);
    EXPECT_EQ(panel.state(), State::Presenter);

    model().setIsPresenter(false);
    model().setIsStartingScreenSharing(false);
    slots.values[MeetingEvent::SCREEN_SHARING_ON.toString()] = false;
    send(MeetingEvent::SCREEN_SHARING_ON, false);
    EXPECT_EQ(panel.state(), State::Viewer);
}

// A replay's display, and the share track where it finds the recorded pictures.
class ReplayedShareTest : public ScreenShareTest
{
protected:
    void SetUp() override
    {
        ScreenShareTest::SetUp();
        model().rootVariableVO()->setIsRecordingPlayback(true);
        // The registry is shared and holds the track's bare address, so TearDown has to take the
        // entry out before the track is destroyed with the fixture.
        session::TrackUtilities::mediaElementsArray().insert(session::TrackUtilities::SCREEN_SHARING.toString(),
                                                             &track);
        display = std::make_unique<ScreenShareDisplay>();
        display->setVideoSink(&sink);
    }
    void TearDown() override
    {
        // The display goes first, while the track, the sink and the model it works with still
        // exist.
        display.reset();
        session::TrackUtilities::mediaElementsArray().remove(session::TrackUtilities::SCREEN_SHARING.toString());
        ScreenShareTest::TearDown();
    }

    // The gap is declared before the track because the track is built with its address. Members
    // are destroyed in reverse order, so the track also goes before the gap.
    composition::GapElement gap{60'000};
    composition::MediaContainer track{&gap, QSizeF(), true};
    QVideoSink sink;
    std::unique_ptr<ScreenShareDisplay> display;
};

TEST_F(ReplayedShareTest, ARecordedShareShowsTheRecordingsTrackAndAStopOrASeekEndsIt)
{
    // The same display runs through both endings, so the second pass also shows that a share can
    // start again after a stop and reach the sink once more.
    for (const QStringView end : {MeetingEvent::SCREEN_SHARE_STOP, MeetingEvent::ON_RECORDING_SEEK}) {
        send(MeetingEvent::SCREEN_SHARE_START, shareOf(1280, 1024));
        EXPECT_TRUE(display->started());
        EXPECT_EQ(track.videoSink(), &sink) << "the recorded pictures reach the display";
        send(end, amf::Value::null());
        EXPECT_FALSE(display->started()) << end.toString().toStdString();
    }
}

TEST_F(ReplayedShareTest, AReplayedShareAsksToWaitFromEachJumpUntilAPictureOfTheNewPlaceHasCome)
{
    // One key frame of the recorded share, as its stream brings it.
    media::VideoEncoder encoder(scheduler);
    encoder.configure(QSize(64, 48), 15, 0, 50, 1);
    std::vector<QByteArray> tags;
    QObject::connect(&encoder, &media::VideoEncoder::tagEncoded, [&](qint64, const QByteArray &payload) {
        tags.push_back(payload);
    });
    QVideoFrame frame(QVideoFrameFormat(QSize(64, 48), QVideoFrameFormat::Format_YUV420P));
    // The planes can be written only while the frame is mapped, so it is mapped first and unmapped
    // before encoding. Filling all three planes with 0x80 gives an even grey, enough for a key
    // frame.
    frame.map(QVideoFrame::WriteOnly);
    for (int plane = 0; plane < 3; ++plane)
        std::memset(frame.bits(plane), 0x80, frame.mappedBytes(plane));
    frame.unmap();
    encoder.encode(frame);
    // The encoded data comes through a signal, possibly after encode() has returned, so the test
    // waits for it and stops here if none arrives.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !tags.empty(); }));
    // Feeds the same encoded picture into the track again and waits until the track has one to
    // show. Using it for each place keeps the size equal, so the display cannot rely on a change
    // of size to notice a new picture.
    const auto picture = [&] {
        for (const QByteArray &tag : tags)
            track.video(0, tag, true);
        return testing_support::waitUntil([&] { return track.hasPicture(); });
    };

    // Preloaded before the share began, into no sink: the display's size is known already, but
    // its surface is empty.
    ASSERT_TRUE(picture());
    send(MeetingEvent::SCREEN_SHARE_START, shareOf(64, 48));
    EXPECT_TRUE(display->pleaseWaitShown());
    // The clock reaches the share, or a seek lands in it: the stream jumps, and pictures of
    // the same size as before come from the new place.
    for (const bool seek : {false, true}) {
        // A seek ends the share, so the start has to be replayed before the jump. In the first
        // pass the share from above is still running and the clock alone reaches its place.
        if (seek) {
            send(MeetingEvent::ON_RECORDING_SEEK, 12);
            send(MeetingEvent::SCREEN_SHARE_START, shareOf(64, 48));
        }
        // The jump makes the last picture out of date, so the sign must be up from here until the
        // next picture arrives, and must then go while the share stays on.
        track.discontinuity();
        EXPECT_TRUE(display->pleaseWaitShown()) << "the last picture is of another place";
        ASSERT_TRUE(picture());
        EXPECT_FALSE(display->pleaseWaitShown()) << (seek ? "after a seek" : "played");
        EXPECT_TRUE(display->started());
    }
}

} // namespace

#include "ScreenShareTest.moc"
