// The webcam tile's rules without a media server: the seat calls it makes,
// the sizes it takes while content is shown and the own camera's bandwidth
// meanwhile, its answers to the bus, and a missing camera.

#include "features/webcams/ParticipantDisplay.h"
#include "controls/CustomAlert.h"
#include "controls/PopUpLayer.h"
#include "features/devices/WebcamManager.h"

#include "SessionFixture.h"
#include "session/MeetingEvent.h"
#include "session/MessageTarget.h"

using namespace Qt::StringLiterals;
using session::MeetingEvent;
using webcams::ParticipantDisplay;
using ViewState = webcams::ParticipantDisplay::ViewState;

namespace {

// A camera without pictures that keeps only whether it is running, which is how the tests see that
// a tile started or released it.
class StillCamera final : public media::Camera
{
public:
    QString name() const override { return u"still"_s; }
    void setCaptureMode(QSize, int) override {}
    void start() override { active = true; }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    bool active = false;
};

// Both methods look at present when they are called, so a test can take the camera away after the
// manager was built. Opening without it, or with an index other than 0, gives null.
struct OneCamera final : media::CameraDevices
{
    QStringList names() const override { return present ? QStringList{u"still"_s} : QStringList{}; }
    std::unique_ptr<media::Camera> open(int index) const override
    {
        return present && index == 0 ? std::make_unique<StillCamera>() : nullptr;
    }
    bool present = true;
};

class Tile : public testing_support::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        model().setPlNetConnection(&server);
        cameras.access().allow();
        // These are the values of the full preset. The bandwidth test expects 51200 and quality 95
        // with no content on show, and a quarter of the bandwidth, 12800, while there is some.
        model().setCAM_BANDWIDTH(51200);
        model().setCAM_QUALITY(95);
        model().setCAM_KEYFRAME(240);
        model().setCAM_FRAMES(24);
        // Collects the tile named by each failure event, so a test can check whose start failed.
        model().messageTarget()->listen(MeetingEvent::ON_VIDEO_CONFERENCE_PUBLISH_FAILED,
                                        &listener,
                                        [this](const session::BusEvent &e) { failed.push_back(e.intendedTarget()); });
    }
    void TearDown() override
    {
        // The fake server is a member of the fixture, so the model must let go of it before it is
        // destroyed.
        model().setPlNetConnection(nullptr);
        SessionTest::TearDown();
    }
    // Sets the flag before sending the event, because the event itself carries no word on whether
    // content is shown.
    void content(bool shown)
    {
        model().setContentIsBeingShared(shown);
        model().messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::CONTENT_ON));
    }
    std::vector<QString> methods() const
    {
        std::vector<QString> names;
        for (const auto &call : server.calls)
            names.push_back(call.method);
        return names;
    }
    int bandwidth() { return cameras.webcam()->settings().bandwidth; }

    testing_support::FakeServerCalls server;
    OneCamera devices;
    // Built on devices and therefore declared after it: members are constructed in this order and
    // destroyed in reverse.
    devices::WebcamManager cameras{devices};
    QObject listener;
    std::vector<QObject *> failed;
};

TEST_F(Tile, DisplayNameIsThePartBeforeFrom)
{
    // The name is cut at the first separate word "from", whatever its case, so "Fromm" does not
    // count. With nothing before the word, as in "from Sales", the whole name stays.
    const std::pair<QString, QString> cases[] = {
        {u"Ann from Sales"_s, u"Ann"_s},
        {u"Jo FROM Sales"_s, u"Jo"_s},
        {u"Fromm from Sales"_s, u"Fromm"_s},
        {u"Fromm Smith"_s, u"Fromm Smith"_s},
        {u"from Sales"_s, u"from Sales"_s},
        {u"A from B from C"_s, u"A"_s},
    };
    for (const auto &[name, shown] : cases)
        EXPECT_EQ(ParticipantDisplay::displayNameOf(name), shown) << name.toStdString();
}

TEST_F(Tile, OnlyTheOwnTileAsksToPublishOnceItsSeatAnswers)
{
    ParticipantDisplay own;
    own.connect(nullptr, u"vidConf7_mc"_s, u"  Ann from Sales "_s, true);
    // Blanks around the name are dropped, while the "from" part is cut for the display name alone.
    EXPECT_EQ(own.userName(), u"Ann from Sales");
    EXPECT_EQ(own.displayName(), u"Ann");
    ParticipantDisplay other;
    other.connect(nullptr, u"vidConf8_mc"_s, u"Bob"_s, false);
    ASSERT_EQ(methods(),
              (std::vector<QString>{u"FCAVPresence.vidConf7_mc.connect"_s, u"FCAVPresence.vidConf8_mc.connect"_s}));
    // Replies are addressed by the index of the call. Bob's seat accepts but is not the own one,
    // and Ann's is refused, so neither leads to a third call.
    server.answer(1, amf::Value(true));
    server.fail(0, amf::Value(u"refused"_s)); // a fault of connect: nothing follows
    EXPECT_EQ(server.calls.size(), 2u);

    ParticipantDisplay again;
    again.connect(nullptr, u"vidConf7_mc"_s, u"Ann"_s, true);
    // Index 2 is the connect call of this third tile. Being the own one, it goes on to publish.
    server.answer(2, amf::Value(true));
    ASSERT_EQ(methods().back(), u"FCAVPresence.vidConf7_mc.startPublish");
    EXPECT_EQ(server.calls.back().args,
              (amf::Elements{amf::Value(u"vidConf7_mc"_s), amf::Value(true), amf::Value(false), amf::Value(u""_s)}));
    // A full meeting answers false: the participant is told, and nothing is published.
    controls::PopUpLayer layer;
    controls::PopUpLayer::setMain(&layer);
    server.answer(server.calls.size() - 1, amf::Value(false));
    ASSERT_EQ(layer.rowCount(), 1);
    // roleNames maps role numbers to names, so key("host") looks the number up in reverse to fetch
    // the box in row 0.
    const auto *box = qobject_cast<controls::CustomAlert *>(
        layer.data(layer.index(0), layer.roleNames().key("host")).value<QObject *>());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->message(), u"Only 6 people can share their mic and webcam at once.");
    EXPECT_EQ(box->title(), u"Sorry, you can't broadcast right now");
    EXPECT_FALSE(again.isPublishing());
    // The layer is local to this test, so the static pointer is cleared before it goes out of
    // scope.
    controls::PopUpLayer::setMain(nullptr);

    other.setSharedObjectIsVideoPlaying(false);
    EXPECT_EQ(methods().back(), u"FCAVPresence.vidConf8_mc.SOVideoPlaying");
    EXPECT_EQ(server.calls.back().args.at(0), amf::Value(false));
    EXPECT_FALSE(model().isBroadcastingVideo());

    own.stopWebcam();
    EXPECT_EQ(methods().back(), u"FCAVPresence.vidConf7_mc.stopPublish");
}

TEST_F(Tile, ContentShrinksTilesAndTheOwnCameraGetsItsBandwidthBack)
{
    ParticipantDisplay own;
    own.connect(nullptr, u"vidConf1_mc"_s, u"Ann"_s, true);
    // Forces the full preset first, so the reduction below starts from a known 51200.
    cameras.updateCameraSettings(cameras.webcam(), true);
    own.startWebcam();
    own.setUp();
    EXPECT_TRUE(model().isBroadcastingVideo());
    EXPECT_EQ(own.viewState(), ViewState::Broadcasting);
    EXPECT_TRUE(cameras.webcam()->device().isActive());

    ParticipantDisplay other;
    // An empty object is enough to make a tile count as receiving; no stream is needed for the
    // view states.
    other.startReceive(amf::Value::object());
    other.setUp();
    EXPECT_EQ(other.viewState(), ViewState::Receiving);

    content(true);
    EXPECT_EQ(own.viewState(), ViewState::BroadcastingSmall);
    EXPECT_EQ(other.viewState(), ViewState::ReceivingSmall);
    EXPECT_EQ(bandwidth(), 12800);
    EXPECT_EQ(cameras.webcam()->settings().quality, 0);

    // A tile that arrives meanwhile does not make the camera forget it is reduced.
    ParticipantDisplay late;
    late.startReceive(amf::Value::object());
    late.setUp();
    // Had the late tile taken the reduced 12800 for the normal value, the camera would stay there
    // instead of returning to 51200.
    content(false);
    EXPECT_EQ(own.viewState(), ViewState::Broadcasting);
    EXPECT_EQ(late.viewState(), ViewState::Receiving);
    EXPECT_EQ(bandwidth(), 51200);
    EXPECT_EQ(cameras.webcam()->settings().quality, 95);

    // A forced preset while content is shown does not keep the camera at full bandwidth.
    content(true);
    cameras.updateCameraSettings(cameras.webcam(), true);
    // Content was already on show, and the forced preset has just lifted the camera to 51200. The
    // repeated event must reduce it again rather than be skipped as no change.
    content(true);
    EXPECT_EQ(bandwidth(), 12800);

    own.stopWebcam();
    EXPECT_FALSE(model().isBroadcastingVideo());
    EXPECT_FALSE(cameras.webcam()->device().isActive());
}

TEST_F(Tile, PlayedTilesFollowPausesAndFullScreen)
{
    ParticipantDisplay tile;
    tile.connect(nullptr, u"vidConf2_mc"_s, u"Bob"_s, false);
    tile.startReceive(amf::Value::object());
    tile.setUp();
    ParticipantDisplay neighbour;
    neighbour.startReceive(amf::Value::object());
    neighbour.setUp();
    auto &bus = *model().messageTarget();

    MeetingEvent pause(MeetingEvent::ON_RECEIVE_VIDEO_PAUSE, false, false, amf::Value(u"remote"_s));
    // Both tiles hear the event on the bus; the intended target decides which of them obeys.
    pause.setIntendedTarget(&tile);
    bus.dispatchEvent(pause);
    EXPECT_FALSE(tile.receiveVideo());
    EXPECT_TRUE(neighbour.receiveVideo());

    MeetingEvent unpause(MeetingEvent::ON_RECEIVE_VIDEO_UNPAUSE, false, false, amf::Value(u"local"_s));
    unpause.setIntendedTarget(&tile);
    bus.dispatchEvent(unpause); // only the seat's own report turns video back on
    EXPECT_FALSE(tile.receiveVideo());

    // The event says only that something changed, so the flag has to be set before it is sent.
    model().setIsFullScreen(true);
    bus.dispatchEvent(MeetingEvent(MeetingEvent::TAB_FULLSCREEN_LOCAL));
    EXPECT_FALSE(neighbour.receiveVideo());
    model().setIsFullScreen(false);
    bus.dispatchEvent(MeetingEvent(MeetingEvent::TAB_FULLSCREEN_LOCAL));
    // Leaving full screen turns video on for both tiles, including the one that was paused before.
    EXPECT_TRUE(tile.receiveVideo());
    EXPECT_TRUE(neighbour.receiveVideo());

    tile.tearDown();
    // The same pause that worked above has no effect now, because a torn-down tile no longer
    // follows the bus.
    bus.dispatchEvent(pause);
    EXPECT_TRUE(tile.receiveVideo());

    // The own tile never takes video of its own seat.
    ParticipantDisplay own;
    own.connect(nullptr, u"vidConf3_mc"_s, u"Me"_s, true);
    EXPECT_FALSE(own.receiveVideo());
}

TEST_F(Tile, WithoutACameraTheStartFailsAndAsksForTheNotice)
{
    devices.present = false;
    ParticipantDisplay own;
    own.connect(nullptr, u"vidConf1_mc"_s, u"Ann"_s, true);
    int notices = 0;
    QObject::connect(&own, &ParticipantDisplay::noWebcamFound, [&] { ++notices; });
    own.startWebcam();
    EXPECT_EQ(notices, 1);
    // The event names the tile itself, so a listener can tell which start failed.
    EXPECT_EQ(failed, (std::vector<QObject *>{&own}));
    EXPECT_FALSE(model().isBroadcastingVideo());

    ParticipantDisplay preview;
    preview.connectLocalCamera();
    // The counter is not yet joined to the preview, so its first failure leaves the count at 1.
    // The second attempt, after connecting, shows that every one of these failures is signalled.
    EXPECT_EQ(notices, 1);
    QObject::connect(&preview, &ParticipantDisplay::noWebcamFound, [&] { ++notices; });
    preview.connectLocalCamera();
    EXPECT_EQ(notices, 2);
}

TEST_F(Tile, TheSoundLevelSwitchesTheSeatsSound)
{
    ParticipantDisplay own;
    own.connect(nullptr, u"vidConf1_mc"_s, u"Ann"_s, true);
    own.startWebcam();
    own.setUp();
    auto level = [&](double value) {
        model().messageTarget()->dispatchEvent(
            MeetingEvent(MeetingEvent::ON_BROADCAST_AUDIO_VOL, false, false, amf::Value(value)));
    };
    // Drops the calls made while connecting and starting, so the indexes below begin at 0.
    server.calls.clear();
    level(50); // unchanged
    EXPECT_TRUE(server.calls.empty());
    level(0);
    // The seat is told about crossing zero, not about the level: 50 to 0 sends false, 0 to 30
    // sends true. The level itself ends up as the microphone gain.
    level(30);
    ASSERT_EQ(methods(),
              (std::vector<QString>{u"FCAVPresence.vidConf1_mc.SOAudioPlaying"_s,
                                    u"FCAVPresence.vidConf1_mc.SOAudioPlaying"_s}));
    EXPECT_EQ(server.calls[0].args.at(0), amf::Value(false));
    EXPECT_EQ(server.calls[1].args.at(0), amf::Value(true));
    EXPECT_EQ(model().MIC_GAIN(), 30);
}

} // namespace
