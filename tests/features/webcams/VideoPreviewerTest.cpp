// The webcam preview dialog: its access states, the first selections of its
// lists, the camera buttons and what its start and close buttons raise.

#include "features/webcams/VideoPreviewer.h"
#include "features/devices/PrivacyPermissionsModalManager.h"
#include "features/devices/WebcamManager.h"
#include "features/webcams/ParticipantDisplay.h"

#include "QuickHarness.h"
#include "SessionFixture.h"
#include "session/MeetingEvent.h"
#include "session/MessageTarget.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Velmora_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_WebcamsPlugin)

using namespace Qt::StringLiterals;
using session::MeetingEvent;
using webcams::VideoPreviewer;
using State = webcams::VideoPreviewer::AccessState;

namespace {

class NamedCamera final : public media::Camera
{
public:
    explicit NamedCamera(QString name) : m_name(std::move(name)) {}
    QString name() const override { return m_name; }
    void setCaptureMode(QSize, int) override {}
    void start() override { active = true; }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    bool active = false;

private:
    QString m_name;
};

struct Devices final : devices::CameraDevices
{
    QStringList names() const override { return list; }
    std::unique_ptr<media::Camera> open(int index) const override
    {
        return index >= 0 && index < list.size() ? std::make_unique<NamedCamera>(list.at(index)) : nullptr;
    }
    QStringList list{u"Google back"_s, u"front"_s, u"usb"_s};
};

class Preview : public testing_support::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        for (QStringView type : {MeetingEvent::BANDWITH_SETTING,
                                 MeetingEvent::ON_VIDEO_PREVIEW_START_BROADCASTING,
                                 MeetingEvent::ON_VIDEO_PREVIEW_CANCEL,
                                 MeetingEvent::ON_USER_SELECTED_CAMERA})
            model().messageTarget()->listen(type, &listener, [this](const session::BusEvent &e) {
                events.push_back(e.eventData().isMissing() ? e.type() : e.type() + u'=' + e.eventData().toString());
            });
    }
    void TearDown() override
    {
        devices::PrivacyPermissionsModalManager::getInstance()->removeDialog();
        SessionTest::TearDown();
    }

    Devices devices;
    devices::WebcamManager cameras{devices};
    QObject listener;
    std::vector<QString> events;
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
    EXPECT_EQ(events,
              (std::vector<QString>{u"bandwithSetting=High"_s, u"VideoPreviewer_btnStartBroadcasting_click"_s}));

    model().messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::ON_VIDEO_CONFERENCE_PUBLISH_FAILED));
    EXPECT_FALSE(dialog.startEnabled());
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
    EXPECT_EQ(std::count(events.begin(), events.end(), u"VideoPreviewer_btnStartBroadcasting_click"_s), 3);
}

} // namespace
