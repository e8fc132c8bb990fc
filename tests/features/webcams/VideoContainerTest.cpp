// The webcam strip's rules: tiles in seat order, one tile a seat, the own
// webcam from the button to the air and back, the limit of six, the rebuild
// when the meeting connects, and the camera going off when the meeting ends.

#include "features/webcams/VideoContainer.h"
#include "controls/PopUpLayer.h"
#include "features/devices/WebcamManager.h"
#include "features/webcams/NoWebcamFoundModal.h"
#include "features/webcams/ParticipantDisplay.h"
#include "features/webcams/VideoPreviewer.h"

#include "SessionFixture.h"
#include "session/MeetingEvent.h"
#include "session/MessageTarget.h"
#include "session/PL_RootVariableVO.h"

#include <QAbstractItemModelTester>
#include <QQuickItem>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using session::MeetingEvent;
using webcams::VideoContainer;

namespace {

// Holds nothing but the running state, so a test can tell whether the strip or a preview has the
// camera switched on.
class RunningCamera final : public media::Camera
{
public:
    QString name() const override { return u"cam"_s; }
    void setCaptureMode(QSize, int) override {}
    void start() override { active = true; }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    bool active = false;
};

// The flag is read at each call, so clearing it later makes the list empty and lets open return
// null.
struct Cameras final : media::CameraDevices
{
    QStringList names() const override { return present ? QStringList{u"cam"_s} : QStringList{}; }
    std::unique_ptr<media::Camera> open(int index) const override
    {
        return present && index == 0 ? std::make_unique<RunningCamera>() : nullptr;
    }
    bool present = true;
};

// The main shared object's slots as the strip reads them.
class MainSlots : public QObject, public session::SharedSlots
{
    Q_OBJECT
    Q_INTERFACES(session::SharedSlots)
public:
    amf::Value getProperty(QStringView name) const override
    {
        // Any other slot reads as a default value, and so does this one until a test fills list,
        // as in a meeting where nobody is on air.
        return name == u"vidConfPublishing" ? list : amf::Value();
    }
    amf::Value list;
};

// The control bar as the notice reaches it: its webcam button and its flights into the dock.
class ControlBar : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *btnWebcam READ btnWebcam CONSTANT)
public:
    struct Flight
    {
        QQuickItem *source;
        QObject *target;
        bool force;
        // Lets a test compare the whole list of flights, with source, target and force, in one
        // check.
        bool operator==(const Flight &) const = default;
    };
    // The model holds the bar as a plain object, so the button is found by its property name.
    // Renaming it would still compile and break the notice.
    QObject *btnWebcam() { return &button; }
    // Callable by name for the same reason. It records the flight and moves nothing, so the test
    // checks the request and not an animation.
    Q_INVOKABLE void moveToDock(QQuickItem *source, QObject *dockTarget, bool force = false)
    {
        flights.push_back({source, dockTarget, force});
    }
    QObject button;
    std::vector<Flight> flights;
};

// Builds the message the server sends for a seat. A position of 0 means none: the field is left
// out, which puts the tile behind those that have one.
amf::Value record(const QString &seat, double position = 0)
{
    amf::Value r = amf::Value::object();
    r.set(u"seat"_s, amf::Value(seat));
    r.set(u"speaker"_s, amf::Value(u"Speaker of "_s + seat));
    if (position != 0)
        r.set(u"seatPosition"_s, amf::Value(position));
    return r;
}

// Each test talks to the strip through bus messages and reads the result from its rows, the calls
// the server received and the settings asked for.
class Strip : public testing_support::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        model().setPlNetConnection(&server);
        cameras.access().allow();
        model().setPlMainSharedObject(&slots);
        // The own seat is named after this number, so user 7 sits in "vidConf7_mc".
        model().setUniqueUserId(7);
        // Built last, when the connection, the camera access and the shared object are all in
        // place.
        strip = std::make_unique<VideoContainer>();
        // Follows the strip's row signals and aborts the run as soon as they disagree with its
        // contents, so the tests check the model's bookkeeping on the side.
        tester = std::make_unique<QAbstractItemModelTester>(strip.get(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        bus().listen(MeetingEvent::BANDWITH_SETTING, &listener, [this](const session::BusEvent &e) {
            bandwidthSettings.push_back(e.eventData().toString());
        });
    }
    void TearDown() override
    {
        // The tester watches the strip and goes first; the strip goes next, while the model and
        // the server it talks to are still there.
        tester.reset();
        strip.reset();
        model().setPlNetConnection(nullptr);
        SessionTest::TearDown();
    }
    session::MessageTarget &bus() { return *model().messageTarget(); }
    // The bus delivers at once, so what a message causes can be checked as soon as this returns.
    void send(QStringView type, const amf::Value &data = amf::Value::null())
    {
        bus().dispatchEvent(MeetingEvent(type, false, false, data));
    }
    // Reads the rows as shown. A requested own tile that is not yet on air does not appear here.
    std::vector<QString> seats() const
    {
        std::vector<QString> out;
        for (int row = 0; row < strip->rowCount(); ++row)
            out.push_back(strip->tileAt(row)->seat());
        return out;
    }
    std::vector<QString> methods() const
    {
        std::vector<QString> out;
        for (const auto &call : server.calls)
            out.push_back(call.method);
        return out;
    }

    testing_support::FakeServerCalls server;
    MainSlots slots;
    Cameras devices;
    devices::WebcamManager cameras{devices};
    QObject listener;
    std::vector<QString> bandwidthSettings;
    std::unique_ptr<VideoContainer> strip;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(Strip, TilesFollowSeatOrderAndOneSeatHasOneTile)
{
    // The seats arrive as 3, 1, none, 2, 2, 1 and must end up by position. Equal positions keep
    // their order of arrival (b before b2), a seat without one comes last, and the repeated seat
    // adds nothing.
    send(MeetingEvent::VID_CONF_START_PUBLISH, record(u"c"_s, 3));
    send(MeetingEvent::VID_CONF_START_PUBLISH, record(u"a"_s, 1));
    send(MeetingEvent::VID_CONF_START_PUBLISH, record(u"none"_s));
    send(MeetingEvent::VID_CONF_START_PUBLISH, record(u"b"_s, 2));
    send(MeetingEvent::VID_CONF_START_PUBLISH, record(u"b2"_s, 2));
    send(MeetingEvent::VID_CONF_START_PUBLISH, record(u"a"_s, 1)); // repeated
    EXPECT_EQ(seats(), (std::vector<QString>{u"a"_s, u"b"_s, u"b2"_s, u"c"_s, u"none"_s}));
    EXPECT_EQ(strip->tileAt(0)->displayName(), u"Speaker of a");
    EXPECT_FALSE(strip->isMaxBroadcasters());
    EXPECT_TRUE(strip->canPublish());

    // The sixth tile reaches the limit; with five there was still room.
    send(MeetingEvent::VID_CONF_START_PUBLISH, record(u"d"_s, 4));
    EXPECT_TRUE(strip->isMaxBroadcasters());
    EXPECT_FALSE(strip->canPublish());

    send(MeetingEvent::VID_CONF_STOP_PUBLISH, record(u"a"_s));
    send(MeetingEvent::VID_CONF_STOP_PUBLISH, record(u"a"_s)); // no tile: only the count is looked at again
    // One tile went and one came, so there are six again, and position 1 puts the new one in
    // front.
    send(MeetingEvent::VID_CONF_START_PUBLISH, record(u"a"_s, 1));
    EXPECT_EQ(seats().front(), u"a");
    EXPECT_EQ(strip->rowCount(), 6);
    // This user sends neither sound nor video here, so removals do not ask for the bandwidth
    // setting.
    EXPECT_TRUE(bandwidthSettings.empty());
}

TEST_F(Strip, TheOwnWebcamFromTheButtonToTheAirAndBack)
{
    send(MeetingEvent::ON_BUTTON_BROADCAST);
    webcams::VideoPreviewer *previewer = strip->videoPreviewer();
    ASSERT_TRUE(previewer);
    EXPECT_TRUE(cameras.webcam()->device().isActive()); // the preview shows the camera
    send(MeetingEvent::ON_BUTTON_BROADCAST);            // a second press keeps the one dialog
    EXPECT_EQ(strip->videoPreviewer(), previewer);
    previewer->pressStart();
    EXPECT_FALSE(strip->videoPreviewer());
    // Starting closes the dialog and leaves the strip holding the new tile, which gets its row
    // only with the server's start message.
    ASSERT_TRUE(strip->myBroadcastingSeat());
    EXPECT_EQ(strip->rowCount(), 0); // requested: held, not shown
    ASSERT_EQ(methods(), (std::vector<QString>{u"FCAVPresence.vidConf7_mc.connect"_s}));
    // The accepted connect call is what triggers the publish request; until then connect is the
    // single call made.
    server.answer(0, amf::Value(true));
    ASSERT_EQ(methods().back(), u"FCAVPresence.vidConf7_mc.startPublish");
    EXPECT_EQ(server.calls[1].args,
              (amf::Elements{amf::Value(u"vidConf7_mc"_s), amf::Value(true), amf::Value(false), amf::Value(u""_s)}));

    // The message names the seat the strip already holds, so that tile moves into the rows and no
    // second one is made for it.
    send(MeetingEvent::VID_CONF_START_PUBLISH, record(u"vidConf7_mc"_s, 2));
    EXPECT_TRUE(model().isBroadcastingVideo());
    EXPECT_EQ(seats(), (std::vector<QString>{u"vidConf7_mc"_s}));
    EXPECT_TRUE(cameras.webcam()->device().isActive());

    send(MeetingEvent::ON_BUTTON_BROADCAST); // on air: the button stops
    EXPECT_EQ(methods().back(), u"FCAVPresence.vidConf7_mc.stopPublish");
    EXPECT_FALSE(model().isBroadcastingVideo());
    // The strip lets go of its own seat at once, which frees the camera and the button, while the
    // row waits for the server.
    EXPECT_FALSE(strip->myBroadcastingSeat());
    EXPECT_FALSE(cameras.webcam()->device().isActive());
    EXPECT_EQ(strip->rowCount(), 1); // until the server's stop message
    send(MeetingEvent::VID_CONF_STOP_PUBLISH, record(u"vidConf7_mc"_s));
    EXPECT_EQ(strip->rowCount(), 0);
}

TEST_F(Strip, WithoutACameraTheButtonShowsTheNotice)
{
    devices.present = false;
    controls::PopUpLayer layer;
    controls::PopUpLayer::setMain(&layer);
    int notices = 0;
    QObject::connect(strip.get(), &VideoContainer::noWebcamNotice, [&] { ++notices; });
    send(MeetingEvent::ON_BUTTON_BROADCAST);
    send(MeetingEvent::ON_BUTTON_BROADCAST);
    // Each press raises the signal, but the notice already open is kept.
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(layer.rowCount(), 1); // one notice at a time
    EXPECT_FALSE(strip->videoPreviewer());
    ASSERT_TRUE(webcams::NoWebcamFoundModal::theModal());
    EXPECT_TRUE(webcams::NoWebcamFoundModal::theModal()->isOpen());

    // Its button sends a snapshot of it into the bar's webcam button, forced,
    // and the notice goes once the snapshot is taken.
    ControlBar bar;
    model().setSessionMainControls(&bar);
    // Stands for the drawn notice. The fake bar only stores its address, so it needs no window.
    QQuickItem drawn;
    webcams::NoWebcamFoundModal::theModal()->pressOk(&drawn);
    EXPECT_EQ(bar.flights, (std::vector<ControlBar::Flight>{{&drawn, &bar.button, true}}));
    // Must outlive the press: the snapshot is taken from the notice, so closing it at once would
    // leave nothing to draw.
    ASSERT_TRUE(webcams::NoWebcamFoundModal::theModal());
    scheduler.advance(webcams::NoWebcamFoundModal::kSnapshotMs);
    EXPECT_FALSE(webcams::NoWebcamFoundModal::theModal());
    EXPECT_EQ(layer.rowCount(), 0);
    // The bar is local to this test, so the model has to forget it before it is destroyed.
    model().setSessionMainControls(nullptr);

    webcams::NoWebcamFoundModal::hideModal();     // none open: nothing
    webcams::NoWebcamFoundModal::showModal(true); // on air: nothing
    EXPECT_FALSE(webcams::NoWebcamFoundModal::theModal());
    controls::PopUpLayer::setMain(nullptr);
}

TEST_F(Strip, WhileBroadcastingARemovalThatLeavesSevenAsksForTheSettingAgain)
{
    model().setCONNECTION_TYPE(u"high"_s);
    // Sending sound alone counts as broadcasting here; no webcam is started in this test.
    model().setIsBroadcastingAudio(true);
    // Nine tiles go past the limit of six: it governs whether this user may publish, not how many
    // announced seats are shown.
    for (int n = 1; n <= 9; ++n)
        send(MeetingEvent::VID_CONF_START_PUBLISH, record(u"s"_s + QString::number(n), n));
    send(MeetingEvent::VID_CONF_STOP_PUBLISH, record(u"s1"_s));
    send(MeetingEvent::VID_CONF_STOP_PUBLISH, record(u"s2"_s));
    // Two removals leave eight and then seven tiles, and each asks for the setting with the
    // model's connection type. The third leaves six and asks for nothing.
    EXPECT_EQ(bandwidthSettings, (std::vector<QString>{u"high"_s, u"high"_s}));
    send(MeetingEvent::VID_CONF_STOP_PUBLISH, record(u"s3"_s)); // six left
    EXPECT_EQ(bandwidthSettings.size(), 2u);
}

TEST_F(Strip, ConnectingRebuildsTheTilesFromTheSeatsOnAir)
{
    send(MeetingEvent::VID_CONF_START_PUBLISH, record(u"gone"_s, 1));
    // Listed in the wrong order on purpose: y has position 1 and must come first. The tile from
    // before the connection is not in the list and has to go.
    slots.list = amf::Value::array({record(u"x"_s, 2), record(u"y"_s, 1)});
    send(MeetingEvent::CONNECT);
    EXPECT_EQ(seats(), (std::vector<QString>{u"y"_s, u"x"_s}));
    send(MeetingEvent::DISCONNECT);
    EXPECT_EQ(strip->rowCount(), 0);
    // A slot without a value must read as no seats when the strip connects again.
    slots.list = amf::Value();
    send(MeetingEvent::CONNECT);
    EXPECT_EQ(strip->rowCount(), 0);
}

TEST_F(Strip, TheEndOfTheMeetingReleasesTheCameraForGood)
{
    // A preview outside the strip shows the same camera, so the end of the meeting has to release
    // it here too.
    webcams::ParticipantDisplay preview;
    preview.connectLocalCamera();
    send(MeetingEvent::ON_VIDEO_PREVIEW_START_BROADCASTING);
    // The connect call was never answered; the start message alone puts the own seat on air.
    send(MeetingEvent::VID_CONF_START_PUBLISH, record(u"vidConf7_mc"_s, 1));
    send(MeetingEvent::VID_CONF_START_PUBLISH, record(u"other"_s, 2));
    ASSERT_TRUE(model().isBroadcastingVideo());
    ASSERT_TRUE(cameras.webcam()->device().isActive());

    send(session::EndOfMeetingEvent::END_OF_MEETING);
    EXPECT_FALSE(cameras.webcam()->device().isActive());
    EXPECT_FALSE(model().isBroadcastingVideo());
    EXPECT_EQ(strip->rowCount(), 0);
    // Ending the meeting still takes the own seat off the server, and does so before anything else
    // could be called.
    EXPECT_EQ(methods().back(), u"FCAVPresence.vidConf7_mc.stopPublish");

    // After the end neither another seat's start nor a new start of the own webcam is taken up, so
    // nothing switches the camera on again.
    send(MeetingEvent::VID_CONF_START_PUBLISH, record(u"late"_s, 3));
    send(MeetingEvent::ON_VIDEO_PREVIEW_START_BROADCASTING);
    EXPECT_EQ(strip->rowCount(), 0);
    EXPECT_FALSE(cameras.webcam()->device().isActive());
}

// A recording's seat as its commands replay it: seat, speaker and whether its video is on.
amf::Value recorded(const QString &seat, bool video)
{
    amf::Value r = record(seat);
    r.set(u"v"_s, amf::Value(video));
    return r;
}

TEST_F(Strip, InPlaybackRecordedVideoGoingOnAndOffLaysTheStageOutAgain)
{
    // The strip from SetUp was built before the playback flag was set, so a new one is built after
    // it. The tester goes first because it watches the old strip.
    tester.reset();
    strip.reset();
    model().rootVariableVO()->setIsRecordingPlayback(true);
    strip = std::make_unique<VideoContainer>();
    tester =
        std::make_unique<QAbstractItemModelTester>(strip.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    int layouts = 0;
    // The tiles ask for a new layout by sending this event, so counting it counts the requests.
    bus().listen(MeetingEvent::CONTENT_ON, &listener, [&](const session::BusEvent &) { ++layouts; });

    // Video coming on for a seat without a tile adds one, which counts as sending
    // video although the recording holds no track of it; off never removes it.
    send(MeetingEvent::VID_CONF_VIDEO_PLAYING_CHANGE, recorded(u"a"_s, false));
    // Video going off for an unknown seat adds no tile.
    EXPECT_EQ(strip->rowCount(), 0);
    send(MeetingEvent::VID_CONF_VIDEO_PLAYING_CHANGE, recorded(u"a"_s, true));
    ASSERT_EQ(seats(), std::vector<QString>{u"a"_s});
    EXPECT_TRUE(strip->tileAt(0)->isReceivingVideo());
    EXPECT_GE(layouts, 1);
    send(MeetingEvent::VID_CONF_START_PUBLISH, recorded(u"b"_s, true));
    send(MeetingEvent::VID_CONF_START_PUBLISH, recorded(u"b"_s, true)); // repeated: ignored
    ASSERT_EQ(strip->rowCount(), 2);

    // Each tile follows its own seat, and every one asks for a new layout.
    QSignalSpy receivingA(strip->tileAt(0), &webcams::ParticipantDisplay::isReceivingVideoChange);
    layouts = 0;
    send(MeetingEvent::VID_CONF_VIDEO_PLAYING_CHANGE, recorded(u"a"_s, false));
    EXPECT_EQ(strip->rowCount(), 2);
    EXPECT_FALSE(strip->tileAt(0)->isReceivingVideo());
    EXPECT_TRUE(strip->tileAt(1)->isReceivingVideo());
    EXPECT_GE(receivingA.count(), 1);
    // One message about seat a brings two requests, one from each tile, although b's own video did
    // not change.
    EXPECT_EQ(layouts, 2);
    send(MeetingEvent::VID_CONF_VIDEO_PLAYING_CHANGE, recorded(u"a"_s, true));
    EXPECT_TRUE(strip->tileAt(0)->isReceivingVideo());

    // A seek empties the stage; the tiles come back as the recording's commands are replayed from
    // the new place.
    send(MeetingEvent::ON_RECORDING_SEEK);
    EXPECT_EQ(strip->rowCount(), 0);
}

TEST_F(Strip, EachSizeStateGetsAFreshLayoutAFrameLater)
{
    for (int n = 1; n <= 3; ++n)
        send(MeetingEvent::VID_CONF_START_PUBLISH, record(u"s"_s + QString::number(n), n));
    // The first layout, like the later ones, is in place only after a frame has run.
    scheduler.runFrame();
    // A QPointer turns null when its object is deleted, which is how the check below sees that the
    // old layout is gone.
    QPointer<webcams::WebcamLayoutiPad> grid = qobject_cast<webcams::WebcamLayoutiPad *>(strip->layout());
    ASSERT_TRUE(grid);
    // Three tiles of 320 with gaps and margins of 10 fill the width: 3 * 320 + 4 * 10 = 1000.
    // Centred in the height, the top is (700 - 320) / 2 = 190.
    EXPECT_EQ(strip->tileRect(0, 1000, 700), QRectF(10, 190, 320, 320));

    QSignalSpy changed(strip.get(), &VideoContainer::layoutChanged);
    strip->setSizeState(VideoContainer::SizeState::SmallSize);
    EXPECT_EQ(strip->sizeState(), VideoContainer::SizeState::SmallSize);
    EXPECT_EQ(strip->layout(), grid) << "the layout changes a frame later";
    scheduler.runFrame();
    auto *row = qobject_cast<webcams::WebcamLayoutSmall *>(strip->layout());
    ASSERT_TRUE(row);
    EXPECT_FALSE(grid) << "the old layout is dropped";
    EXPECT_EQ(changed.count(), 1);
    // The height of 120 gives tiles of 160 x 120. With gaps of 8 the row is 496 wide and starts at
    // (900 - 496) / 2 = 202, so the third tile is at 202 + 2 * 168 = 538.
    EXPECT_EQ(strip->tileRect(2, 900, 120), QRectF(538, 0, 160, 120));
    // There is no fourth tile, and a row out of range gives an empty rectangle.
    EXPECT_EQ(strip->tileRect(3, 900, 120), QRectF());

    // Only a real change of a setting places the tiles again.
    row->setHorizontalGap(8);
    row->setVerticalAlign(u"middle"_s);
    EXPECT_EQ(changed.count(), 1);
    row->setHorizontalAlign(u"left"_s);
    EXPECT_EQ(changed.count(), 2);
    // Aligned left, the row starts at 0 instead of 202; the size of the tiles stays the same.
    EXPECT_EQ(strip->tileRect(0, 900, 120), QRectF(0, 0, 160, 120));

    strip->setSizeState(VideoContainer::SizeState::NormalSize);
    scheduler.runFrame();
    EXPECT_TRUE(qobject_cast<webcams::WebcamLayoutiPad *>(strip->layout()));
}

} // namespace

#include "VideoContainerTest.moc"
