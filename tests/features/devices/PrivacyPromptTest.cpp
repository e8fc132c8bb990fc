// The permission prompt: when it asks, what it raises, the overlay's states,
// and how it closes.

#include "features/devices/PrivacyPermissionsModalManager.h"
#include "features/devices/WebcamManager.h"

#include "SessionFixture.h"
#include "session/MeetingEvent.h"
#include "session/MessageTarget.h"

using namespace Qt::StringLiterals;
using devices::DisplayAllowDenyFullScreen;
using devices::PrivacyPermissionsModalManager;
using session::MeetingEvent;

namespace {

// Remembers only whether it was started; the capture mode is dropped, as these tests read no
// picture settings.
class Idle final : public media::Camera
{
public:
    QString name() const override { return u"cam"_s; }
    void setCaptureMode(QSize, int) override {}
    void start() override { active = true; }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    bool active = false;
};

// One switch, present, drives both the name list and open(), so the two agree: either "cam" at
// index 0 or no camera at all.
struct Devices final : media::CameraDevices
{
    QStringList names() const override { return present ? QStringList{u"cam"_s} : QStringList{}; }
    std::unique_ptr<media::Camera> open(int index) const override
    {
        return present && index == 0 ? std::make_unique<Idle>() : nullptr;
    }
    bool present = true;
};

// The prompt comes from getInstance(), while the devices, camera manager and recorded lists are
// new for each test. Both recorders use listener as their context object. TearDown() removes the
// dialog, so no overlay is left for the next test.
class Prompt : public testing_support::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        listen();
        QObject::connect(prompt,
                         &PrivacyPermissionsModalManager::onDisplayAllowDenyFullScreen_Close,
                         &listener,
                         [this](bool allowed) { closes.push_back(allowed); });
    }
    // A fresh model, as after a reconnection.
    void fresh()
    {
        // The listeners sit on the model's message target, so they must be added again for the new
        // model. The events list is not cleared and keeps counting across calls.
        configure();
        listen();
    }
    void listen()
    {
        // Both types go into one list, so a comparison checks their order and number together.
        for (QStringView type : {MeetingEvent::ON_PRIVACY_ALLOW, MeetingEvent::ON_PRIVACY_DENY})
            model().messageTarget()->listen(
                type, &listener, [this](const session::BusEvent &e) { events.push_back(e.type()); });
    }
    void TearDown() override
    {
        prompt->removeDialog();
        SessionTest::TearDown();
    }

    // Must stay above cameras, which is built from it; members are constructed in the order they
    // are declared.
    Devices devices;
    devices::WebcamManager cameras{devices};
    PrivacyPermissionsModalManager *prompt = PrivacyPermissionsModalManager::getInstance();
    QObject listener;
    std::vector<QString> events;
    std::vector<bool> closes;
};

TEST_F(Prompt, AsksOnlyWhenACameraIsNotYetAllowed)
{
    // A flag that is already set answers the question by itself: no event and no overlay.
    model().setHasAllowedFlashPrivacy(true);
    EXPECT_FALSE(prompt->showPermissionDialogUsingSecurityPanel());
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(prompt->dialogWindow());

    fresh();
    devices.present = false;
    cameras.getCameraNames();
    EXPECT_FALSE(prompt->showPermissionDialogUsingSecurityPanel());
    // The first call set the flag and raised the event, so the second returns early and the list
    // still holds one entry.
    EXPECT_FALSE(prompt->showPermissionDialogUsingSecurityPanel());
    EXPECT_EQ(events, (std::vector<QString>{u"onPrivacyAllow"_s}));
    EXPECT_TRUE(model().hasAllowedFlashPrivacy());

    fresh();
    devices.present = true;
    cameras.access().allow();
    EXPECT_FALSE(prompt->showPermissionDialogUsingSecurityPanel());
    EXPECT_TRUE(model().hasAllowedFlashPrivacy());
    // The single entry is the one from the phase without a camera; an allowed camera adds none.
    EXPECT_EQ(events.size(), 1u); // the check set the flag itself
}

TEST_F(Prompt, AMutedCameraShowsThePanelAndTheOverlayFollowsTheAnswer)
{
    EXPECT_TRUE(prompt->showPermissionDialogUsingSecurityPanel());
    DisplayAllowDenyFullScreen *overlay = prompt->dialogWindow();
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(cameras.access().panelShown());
    EXPECT_EQ(overlay->state(), DisplayAllowDenyFullScreen::State::NotAllowed);
    // Asking again while the overlay is open returns true and keeps the same overlay, rather than
    // stacking a second one.
    EXPECT_TRUE(prompt->showPermissionDialogUsingSecurityPanel());
    EXPECT_EQ(prompt->dialogWindow(), overlay);

    cameras.access().allow();
    EXPECT_EQ(events, (std::vector<QString>{u"onPrivacyAllow"_s})); // one handler, one event
    EXPECT_EQ(overlay->state(), DisplayAllowDenyFullScreen::State::Allowed);
    // The watch goes on after the first answer, so a later refusal turns the overlay back and
    // clears the model's flag.
    cameras.access().deny();
    EXPECT_EQ(overlay->state(), DisplayAllowDenyFullScreen::State::NotAllowed);
    EXPECT_FALSE(model().hasAllowedFlashPrivacy());
    cameras.access().allow();
    // Allowing alone leaves the overlay open, as the state checks above show; it is the pointer's
    // return that closes it and reports true.
    overlay->pointerEntered(); // back from the panel, allowed: the overlay closes
    EXPECT_FALSE(prompt->dialogWindow());
    EXPECT_EQ(closes, (std::vector<bool>{true}));
}

TEST_F(Prompt, CancellingWhileRefusedStopsWatching)
{
    ASSERT_TRUE(prompt->showPermissionDialogUsingSecurityPanel());
    DisplayAllowDenyFullScreen *overlay = prompt->dialogWindow();
    overlay->pointerEntered(); // still refused: stays, and the handler has run
    EXPECT_EQ(prompt->dialogWindow(), overlay);
    cameras.access().allow();
    // The flag is put back by hand between the two answers. With the camera refused again, the
    // pointer's return must still leave the overlay open.
    model().setHasAllowedFlashPrivacy(false);
    cameras.access().deny();
    overlay->pointerEntered();
    EXPECT_EQ(prompt->dialogWindow(), overlay);

    overlay->close();
    EXPECT_FALSE(prompt->dialogWindow());
    EXPECT_EQ(closes, (std::vector<bool>{false}));
    // Drops what the earlier answers raised, so that only an event raised after the close could
    // fill the list.
    events.clear();
    cameras.access().allow();
    EXPECT_TRUE(events.empty());
}

} // namespace
