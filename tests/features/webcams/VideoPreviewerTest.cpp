// The webcam preview dialog: its access states, the first selections of its
// lists, the camera buttons and what its start and close buttons raise.

#include "features/webcams/VideoPreviewer.h"
#include "features/webcams/ParticipantDisplay.h"

#include "QuickHarness.h"
#include "WebcamDialogFixture.h"

#include <QtQml/qqmlextensionplugin.h>

// Drives a VideoPreviewer over cameras that are only names and checks what it raises on the bus.
// Preview prepares the devices and the recorder; each test grants camera access, before or after
// creationComplete(), and then presses the dialog's controls. Access granted later changes a
// dialog that is already open. The last test shows one dialog through its QML skin in three window
// sizes, for which the plugin imports link the QML modules in.
Q_IMPORT_QML_PLUGIN(Velmora_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_WebcamsPlugin)

using namespace Qt::StringLiterals;
using session::MeetingEvent;
using webcams::VideoPreviewer;
using State = webcams::VideoPreviewer::AccessState;

namespace {

class Preview : public testing_support::WebcamDialogTest
{
protected:
    void SetUp() override
    {
        WebcamDialogTest::SetUp();
        // The order gives the camera indexes: "Google back" is 0, "front" 1 and "usb" 2. Only the
        // last two get rows, so row 0 of the list is camera 1.
        devices.list = {u"Google back"_s, u"front"_s, u"usb"_s};
        // All four types go into one vector, so a test can check the order between types as well
        // as the events themselves.
        record({MeetingEvent::BANDWITH_SETTING,
                MeetingEvent::ON_VIDEO_PREVIEW_START_BROADCASTING,
                MeetingEvent::ON_VIDEO_PREVIEW_CANCEL,
                MeetingEvent::ON_USER_SELECTED_CAMERA});
    }
};

TEST_F(Preview, AskedForAccessItStartsOnlyOnceAllowed)
{
    VideoPreviewer dialog;
    dialog.creationComplete();
    EXPECT_EQ(dialog.accessState(), State::CameraMicrophoneAccessIsDenied);
    EXPECT_EQ(dialog.startLabel(), u"Allow Camera Access");
    dialog.pressStart(); // asks again; never starts
    EXPECT_TRUE(events.empty());

    cameras.access().allow();
    EXPECT_EQ(dialog.accessState(), State::CameraMicrophoneAccessIsAllowed);
    EXPECT_EQ(dialog.startLabel(), u"I'm ready! Broadcast my webcam!");
    EXPECT_EQ(dialog.connectionTypeIndex(), 1); // no connection type yet
    dialog.setConnectionTypeIndex(2);
    dialog.pressStart();
    // Index 2 stands for High, and that choice reaches the bus before the start click.
    EXPECT_EQ(events,
              (std::vector<QString>{u"bandwithSetting=High"_s, u"VideoPreviewer_btnStartBroadcasting_click"_s}));

    model().messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::ON_VIDEO_CONFERENCE_PUBLISH_FAILED));
    EXPECT_FALSE(dialog.startEnabled());
    // Emptied so that the comparison after pressClose() sees only what closing raises.
    events.clear();
    dialog.pressClose();
    EXPECT_EQ(events, (std::vector<QString>{u"VideoPreviewer_btnCancel_click"_s}));
}

TEST_F(Preview, TheCameraListSelectsTheRowOfTheCameraInUse)
{
    cameras.access().allow();
    model().setCONNECTION_TYPE(u"low"_s);
    cameras.setWebcamIndex(u"2"_s);
    VideoPreviewer dialog;
    dialog.previewParticipantDisplay()->connectLocalCamera();
    dialog.creationComplete();
    EXPECT_EQ(dialog.accessState(), State::CameraMicrophoneAccessIsAllowed);
    EXPECT_EQ(dialog.connectionTypeIndex(), 0);
    // Camera 2 is the second row: the hidden name takes no row.
    EXPECT_EQ(dialog.webcamIndex(), 1);
    EXPECT_TRUE(cameras.webcam()->device().isActive());

    dialog.selectWebcam(0);
    EXPECT_EQ(cameras.webcam()->name(), u"front");
    dialog.pressBackCamera();
    EXPECT_EQ(cameras.webcam()->name(), u"Google back");
    dialog.pressFrontCamera();
    EXPECT_EQ(cameras.webcam()->name(), u"front");
    // The data are camera indexes and not rows: row 0 gave 1, the back camera 0, the front camera
    // 1. Nothing precedes them, so showing the current camera's row raised no event of its own.
    EXPECT_EQ(
        events,
        (std::vector<QString>{u"onUserSelectedCamera=1"_s, u"onUserSelectedCamera=0"_s, u"onUserSelectedCamera=1"_s}));
    EXPECT_TRUE(cameras.webcam()->device().isActive()); // the preview follows the chosen camera
}

TEST_F(Preview, TheSkinFitsEveryScreen)
{
    cameras.access().allow();
    VideoPreviewer dialog;
    dialog.creationComplete();
    for (const QSize size : {QSize(1280, 800), QSize(1024, 768), QSize(800, 1280)}) {
        testing_support::QuickHarness harness(size);
        QQuickItem *root = harness.show(QUrl(u"qrc:/Velmora/Webcams/VideoPreviewerSkin.qml"_s),
                                        {{u"host"_s, QVariant::fromValue(&dialog)}});
        ASSERT_TRUE(root);
        EXPECT_LE(root->width(), size.width());
        EXPECT_LE(root->height(), size.height());
        ASSERT_TRUE(harness.tap(u"btnStartBroadcasting"_s));
        harness.screenshot(u"webcam-preview-"_s + QString::number(size.width()));
    }
    // The dialog and `events` outlive each harness, so the taps add up to one for each of the
    // three sizes.
    EXPECT_EQ(std::count(events.begin(), events.end(), u"VideoPreviewer_btnStartBroadcasting_click"_s), 3);
}

} // namespace
