// The device selection dialog and the privacy panels: what they find and
// select, what saving raises and opens, how the refresh pauses, the order of
// the overlay and the panel on the screen, and their skins by touch.

#include "features/audio/MicManager.h"
#include "features/webcams/MultiCameraSelector.h"
#include "features/webcams/PrivacyPanels.h"
#include "features/webcams/VideoContainer.h"

#include "QuickHarness.h"
#include "WebcamDialogFixture.h"
#include "controls/PopUpLayer.h"
#include "session/PL_RootVariableVO.h"

#include <QtQml/qqmlextensionplugin.h>

// Statically linked QML plugins must be named in the program, or their types are missing when the
// skins are loaded from qrc.
Q_IMPORT_QML_PLUGIN(Velmora_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_WebcamsPlugin)

using namespace Qt::StringLiterals;
using session::MeetingEvent;
using webcams::MultiCameraSelector;
using State = webcams::MultiCameraSelector::ViewState;

namespace {

// Adds microphones and a pop-up layer to the webcam fixture. The tests change devices.list and
// mics as they go, and what the dialogs raise is collected in events in the order it was raised.
class DeviceDialogs : public testing_support::WebcamDialogTest
{
protected:
    void SetUp() override
    {
        WebcamDialogTest::SetUp();
        // The source reads mics at each call, so a test can fill the list later. It captures the
        // fixture and is held statically, which is why TearDown has to replace it.
        audio::MicManager::setNameSource([this] { return mics; });
        controls::PopUpLayer::setMain(&layer);
        record({MeetingEvent::BANDWITH_SETTING,
                MeetingEvent::ON_USER_SELECTED_CAMERA,
                MeetingEvent::ON_USER_SELECTED_MIC});
    }
    void TearDown() override
    {
        // The layer is a member and dies with the fixture, so the static pointer to it is cleared
        // first. The base is torn down last, in the reverse order of SetUp.
        controls::PopUpLayer::setMain(nullptr);
        audio::MicManager::setNameSource([] { return QStringList{}; });
        WebcamDialogTest::TearDown();
    }

    QStringList mics;
    controls::PopUpLayer layer;
};

TEST_F(DeviceDialogs, WithNothingFoundARefreshLooksAgainAndPausesForASecond)
{
    MultiCameraSelector dialog(scheduler);
    int closed = 0, cancelled = 0;
    QObject::connect(&dialog, &MultiCameraSelector::closeRequested, [&] { ++closed; });
    QObject::connect(&dialog, &MultiCameraSelector::onMultiCameraSelectorClose, [&] { ++cancelled; });
    dialog.creationComplete();
    EXPECT_EQ(dialog.viewState(), State::WebcamOrMicNotFound);
    EXPECT_EQ(dialog.title(), u"Webcam And Mic Not Found");
    // -1 stands for no row selected.
    EXPECT_EQ(dialog.webcamIndex(), -1);

    dialog.pressRefresh();
    EXPECT_TRUE(dialog.searching());
    EXPECT_EQ(dialog.viewState(), State::WebcamOrMicNotFound);
    // The pause lasts 1000 ms from the first press, so it still holds at 999.
    scheduler.advance(999);
    EXPECT_TRUE(dialog.searching());
    devices.list = {u"usb"_s};
    dialog.pressRefresh(); // still paused: the button is off
    // Ends the pause at 1000 ms after the first press. The press made during the pause did not
    // start it anew.
    scheduler.advance(1);
    EXPECT_FALSE(dialog.searching());
    dialog.pressRefresh();
    // One camera is enough for the found state: the list of microphones is still empty here.
    EXPECT_EQ(dialog.viewState(), State::WebcamOrMicFound);
    EXPECT_EQ(dialog.title(), u"Select Your Webcam And Mic");

    dialog.pressCancel();
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(events.empty());
}

TEST_F(DeviceDialogs, CancelWhileNothingIsFoundRaisesNothingOnTheDialog)
{
    MultiCameraSelector dialog(scheduler);
    int closed = 0, cancelled = 0;
    QObject::connect(&dialog, &MultiCameraSelector::closeRequested, [&] { ++closed; });
    QObject::connect(&dialog, &MultiCameraSelector::onMultiCameraSelectorClose, [&] { ++cancelled; });
    dialog.creationComplete();
    dialog.pressCancel();
    // Only the closing is asked for in this state. Once a device is found, the same button raises
    // both signals, as the test above shows.
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(closed, 1);
}

// A name hidden from the list moves the rows: a row still opens the camera it names.
TEST_F(DeviceDialogs, SavingOpensTheCameraTheRowNamesAndAppliesTheConnection)
{
    // "Google back" is the hidden name, so the rows are "front" (camera 1) and "usb" (camera 2),
    // each one below its camera's index.
    devices.list = {u"Google back"_s, u"front"_s, u"usb"_s};
    mics = {u"headset"_s};
    cameras.setWebcamIndex(u"2"_s);
    MultiCameraSelector dialog(scheduler);
    int saved = 0;
    QObject::connect(&dialog, &MultiCameraSelector::onMultiCameraSelectorSave, [&] { ++saved; });
    dialog.creationComplete();
    EXPECT_EQ(dialog.viewState(), State::WebcamOrMicFound);
    EXPECT_EQ(dialog.webcamIndex(), 1); // camera 2, in the second row
    EXPECT_EQ(dialog.microphoneIndex(), 0);
    // Rows 0 and 2 are Low and High, so without a type in the model the dialog starts on the row
    // between them.
    EXPECT_EQ(dialog.connectionTypeIndex(), 1); // no connection type yet

    // Row 0 names camera 1. If the row were used as the camera's index, saving would open "Google
    // back".
    dialog.setWebcamIndex(0);
    dialog.setConnectionTypeIndex(2);
    dialog.pressSave();
    EXPECT_EQ(cameras.webcam()->name(), u"front");
    EXPECT_EQ(cameras.userSelectedWebcamIndex(), 1);
    EXPECT_EQ(audio::MicManager::getInstance()->userSelectedMicIndex(), 0);
    // The order counts as well: the camera first, then the microphone, then the connection
    // setting.
    EXPECT_EQ(
        events,
        (std::vector<QString>{u"onUserSelectedCamera"_s, u"onUserSelectedMicrophone"_s, u"bandwithSetting=High"_s}));
    EXPECT_EQ(saved, 1);
}

TEST_F(DeviceDialogs, ACameraThatHasGoneIsNotSelectedAndSavingKeepsTheHeldOne)
{
    devices.list = {u"front"_s, u"usb"_s, u"dock"_s};
    cameras.setWebcamIndex(u"2"_s);
    // The third camera, "dock", goes away after it was opened, so the held index 2 has no row any
    // more.
    devices.list = {u"front"_s, u"usb"_s};
    model().setCONNECTION_TYPE(u"low"_s);
    MultiCameraSelector dialog(scheduler);
    dialog.creationComplete();
    EXPECT_EQ(dialog.webcamIndex(), -1);
    EXPECT_EQ(dialog.connectionTypeIndex(), 0);
    // With row -1 the camera part of saving leaves "dock" in place, while the connection setting
    // is still raised.
    dialog.pressSave();
    EXPECT_EQ(cameras.webcam()->name(), u"dock");
    EXPECT_EQ(events.back(), u"bandwithSetting=Low");
}

TEST_F(DeviceDialogs, TheStripOpensTheDialogByNameAndForgetsItWhenSaved)
{
    devices.list = {u"front"_s};
    webcams::VideoContainer strip;
    model().messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::ON_BROADCAST_SETTINGS));
    ASSERT_TRUE(strip.camSelect());
    EXPECT_TRUE(strip.camSelect()->isFromVideoPreview());
    EXPECT_TRUE(layer.isOpen(strip.camSelect()));
    EXPECT_EQ(strip.camSelect()->webcamIndex(), 0); // the only camera
    // Kept here because the strip drops its own pointer on saving, and the layer must still be
    // asked about this dialog.
    MultiCameraSelector *dialog = strip.camSelect();
    dialog->pressSave();
    EXPECT_EQ(strip.camSelect(), nullptr);
    EXPECT_FALSE(layer.isOpen(dialog));

    // As a dialog of the meeting it never shows in the recorder instance,
    model().rootVariableVO()->setIsRecordingApp(true);
    model().messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::ON_BROADCAST_SETTINGS));
    ASSERT_TRUE(strip.camSelect());
    EXPECT_FALSE(strip.camSelect()->isVisible());
    strip.camSelect()->pressCancel();
    // and it closes when the meeting ends.
    model().rootVariableVO()->setIsRecordingApp(false);
    model().messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::ON_BROADCAST_SETTINGS));
    dialog = strip.camSelect();
    ASSERT_TRUE(dialog && dialog->isVisible());
    model().messageTarget()->dispatchEvent(MeetingEvent(session::EndOfMeetingEvent::END_OF_MEETING));
    EXPECT_FALSE(layer.isOpen(dialog));
}

TEST_F(DeviceDialogs, TheOverlayLiesUnderThePanelAndGoesOnceAccessIsGiven)
{
    devices.list = {u"front"_s};
    webcams::PrivacyPanels panels(layer, cameras.access());
    auto *prompt = devices::PrivacyPermissionsModalManager::getInstance();
    // Starts as false, so the check at the end holds only if the signal came and carried true.
    bool closedWith = false;
    QObject::connect(prompt,
                     &devices::PrivacyPermissionsModalManager::onDisplayAllowDenyFullScreen_Close,
                     [&](bool allowed) { closedWith = allowed; });
    ASSERT_TRUE(prompt->showPermissionDialogUsingSecurityPanel());
    ASSERT_TRUE(panels.overlay() && panels.panel());
    // The row order is the stacking order: row 0 lies at the bottom, row 1 on top.
    ASSERT_EQ(layer.rowCount(), 2);
    EXPECT_EQ(layer.index(0).data(controls::PopUpLayer::HostRole).value<QObject *>(), panels.overlay());
    EXPECT_EQ(layer.index(1).data(controls::PopUpLayer::HostRole).value<QObject *>(), panels.panel());
    // Showing the prompt must not switch the camera on before access is given.
    EXPECT_FALSE(cameras.webcam()->device().isActive());

    // Allowing removes the panel at once but leaves the overlay, which now knows the answer and
    // goes when the pointer next enters it.
    panels.panel()->allow();
    EXPECT_FALSE(panels.panel());
    ASSERT_TRUE(panels.overlay());
    EXPECT_TRUE(panels.overlay()->allowed());
    EXPECT_TRUE(model().hasAllowedFlashPrivacy());

    panels.overlay()->pointerEntered();
    EXPECT_FALSE(panels.overlay());
    EXPECT_EQ(layer.rowCount(), 0);
    EXPECT_TRUE(closedWith);
}

TEST_F(DeviceDialogs, TheSkinsFitEveryScreen)
{
    webcams::CameraAccessPanel panel(cameras.access());
    // Each dialog is shown while the managers hold the devices it found.
    const auto showAll = [&](QObject *host, const QString &skin, const QString &name) {
        // Two landscape sizes and a portrait one; a skin wider or higher than its screen fails.
        for (const QSize size : {QSize(1280, 800), QSize(1024, 768), QSize(800, 1280)}) {
            testing_support::QuickHarness harness(size);
            // The skin reaches its dialog through the "host" property. A new harness for each size
            // keeps one screen's state from the next.
            QQuickItem *root = harness.show(QUrl(u"qrc:/Velmora/Webcams/"_s + skin + u".qml"_s),
                                            {{u"host"_s, QVariant::fromValue(host)}});
            ASSERT_TRUE(root);
            EXPECT_LE(root->width(), size.width());
            EXPECT_LE(root->height(), size.height());
            // Names the picture by dialog and size, for example "privacy-panel-1280x800".
            harness.screenshot(name + u'-' + QString::number(size.width()) + u'x' + QString::number(size.height()));
        }
    };
    showAll(&panel, u"CameraAccessPanelSkin"_s, u"privacy-panel"_s);
    {
        // Lives in its own block, so it is gone before the device lists are filled for the other
        // dialog.
        MultiCameraSelector missing(scheduler);
        missing.creationComplete();
        showAll(&missing, u"MultiCameraSelectorSkin"_s, u"device-dialog-not-found"_s);
    }
    devices.list = {u"Front camera"_s, u"USB camera with a rather long name"_s};
    mics = {u"Headset"_s};
    MultiCameraSelector found(scheduler);
    found.creationComplete();
    found.setWebcamIndex(1);
    showAll(&found, u"MultiCameraSelectorSkin"_s, u"device-dialog"_s);

    testing_support::QuickHarness harness(QSize(1024, 768));
    harness.show(QUrl(u"qrc:/Velmora/Webcams/MultiCameraSelectorSkin.qml"_s),
                 {{u"host"_s, QVariant::fromValue(&found)}});
    ASSERT_TRUE(harness.tap(u"connectionTypeHigh"_s));
    ASSERT_TRUE(harness.tap(u"btnSave"_s));
    // The taps go through the skin to the dialog: row 1, set above, opens the second camera, and
    // the tapped connection type is the last event.
    EXPECT_EQ(cameras.webcam()->name(), u"USB camera with a rather long name");
    EXPECT_EQ(events.back(), u"bandwithSetting=High");
}

} // namespace
