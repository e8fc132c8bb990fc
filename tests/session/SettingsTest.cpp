/*
 * Checks how device settings travel between the local store, the managers and the model, and which
 * of them are written to the device at once. load() opens the store in a temporary directory and
 * gives the model a manager on it, which fills the model from the stored values. Bus events then
 * change settings through a SettingsManager. Because the live store also holds values not yet
 * flushed, reopened() reads a copy of the file, and the tests compare the two.
 */
#include "SessionFixture.h"
#include "platform/device/LocalStore.h"
#include "session/LocalSharedObjectManager.h"
#include "session/MeetingEvent.h"
#include "session/SettingsManager.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using device::LocalStore;
using session::LocalSharedObjectManager;
using session::MeetingEvent;
using session::SettingsManager;

namespace {

struct FakeCameras : session::CameraSource
{
    // Empty stands for no camera that can be opened.
    std::optional<Camera> camera;
    std::optional<Camera> cameraInUse() override { return camera; }
};

class Settings : public testing_support::SessionTest
{
protected:
    std::shared_ptr<LocalStore> store() { return LocalStore::open(u"pl_local"_s, dir.path()); }
    // What a later run would find on the device: a copy of the file as it is now.
    std::shared_ptr<LocalStore> reopened()
    {
        // QFile::copy() does not overwrite, so each snapshot needs a name of its own: snapshot0,
        // snapshot1 and so on.
        const QString snapshot = u"snapshot"_s + QString::number(snapshots++);
        EXPECT_TRUE(QFile::copy(model().plLocalSharedObject()->filePath(), dir.filePath(snapshot + u".store"_s)));
        return LocalStore::open(snapshot, dir.path());
    }
    LocalSharedObjectManager &load()
    {
        held = store();
        auto *manager = new LocalSharedObjectManager(model(), held);
        model().setMainLocalSharedObjectManager(manager);
        return *manager;
    }

    QTemporaryDir dir;
    std::shared_ptr<LocalStore> held;
    int snapshots = 0;
};

TEST_F(Settings, FirstStartAppliesMediumAndFlushesOnlyThePreset)
{
    load();
    EXPECT_EQ(model().CONNECTION_TYPE(), u"medium");
    EXPECT_EQ(model().CAM_BANDWIDTH(), 25600);
    EXPECT_EQ(model().CAM_FRAMES(), 15);
    EXPECT_EQ(model().plLocalSharedObject()->value(u"SCREEN_SHARING_VOICE_NOTIFICATIONS"_s), amf::Value(true));

    auto device = reopened();
    EXPECT_EQ(device->value(u"CONNECTION_TYPE"_s), amf::Value(u"medium"));
    EXPECT_EQ(device->value(u"CAM_BANDWIDTH"_s), amf::Value(25600));
    EXPECT_EQ(device->value(u"CAM_KEYFRAME"_s), amf::Value(150));
    EXPECT_EQ(device->value(u"CAM_QUALITY"_s), amf::Value(0));
    EXPECT_EQ(device->value(u"MIC_RATE"_s), amf::Value(22));
    // The model has 15 frames here, yet the preset does not put that number into the store file.
    EXPECT_FALSE(device->contains(u"CAM_FRAMES"_s));
    // written after the flush: not on the device yet
    EXPECT_FALSE(device->contains(u"ECHO_CANCEL"_s));
    EXPECT_FALSE(device->contains(u"SCREEN_SHARING_VOICE_NOTIFICATIONS"_s));
}

TEST_F(Settings, LoadsStoredChoicesIntoTheModel)
{
    {
        // The inner block drops this handle before load() opens the store under the same name.
        auto s = store();
        s->setValue(u"CONNECTION_TYPE"_s, u"HiGh"_s);
        s->setValue(u"CAM_INDEX"_s, 2);
        s->setValue(u"MIC_GAIN"_s, 0);
        s->setValue(u"CAMERA_SETTINGS"_s, u""_s);
        s->setValue(u"MIC_SETTINGS"_s, u"m"_s);
        s->setValue(u"ECHO_CANCEL"_s, true);
        s->flush();
    }
    load();
    // The stored "HiGh" is matched without regard to case and comes back in lower case, in the
    // model and on the device. A stored gain of 0 gives 50, while an empty camera setting stays
    // empty.
    EXPECT_EQ(model().CONNECTION_TYPE(), u"high");
    EXPECT_EQ(model().CAM_QUALITY(), 95);
    EXPECT_EQ(model().CAM_INDEX(), 2);
    EXPECT_EQ(model().MIC_GAIN(), 50);
    EXPECT_EQ(model().CAMERA_SETTINGS(), u"");
    EXPECT_EQ(model().MIC_SETTINGS(), u"m");
    EXPECT_TRUE(model().ECHO_CANCEL());
    EXPECT_EQ(reopened()->value(u"CONNECTION_TYPE"_s), amf::Value(u"high"));
}

struct PresetCase
{
    const char *name = nullptr;
    amf::Value data;
    const char16_t *inForce = nullptr;
    double bandwidth = 0, quality = 0, keyframe = 0, micRate = 0, frames = 0;
};

TEST_F(Settings, PresetsByBusEventStoreAndFlush)
{
    load();
    FakeCameras cameras;
    SettingsManager manager(cameras);
    // The rows run in order on one model, so each starts from what the row before left. After
    // "HIGH", null keeps "high"; "Ultra" is stored as "ultra" but leaves the numbers at 51200, 95,
    // 240, 22 and 24; the empty text then picks "ultra" again. Reordering the rows would change
    // the expected values.
    const PresetCase cases[] = {
        {"low", amf::Value(u"low"), u"low", 12800, 0, 100, 11, 5},
        {"mixed case", amf::Value(u"HIGH"), u"high", 51200, 95, 240, 22, 24},
        {"no data keeps the one in force", amf::Value::null(), u"high", 51200, 95, 240, 22, 24},
        {"unknown name keeps the values", amf::Value(u"Ultra"), u"ultra", 51200, 95, 240, 22, 24},
        {"empty re-applies the unknown", amf::Value(u""), u"ultra", 51200, 95, 240, 22, 24},
        {"medium", amf::Value(u"medium"), u"medium", 25600, 0, 150, 22, 15},
    };
    for (const PresetCase &c : cases) {
        SCOPED_TRACE(c.name);
        model().messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::BANDWITH_SETTING, false, false, c.data));
        EXPECT_EQ(model().CONNECTION_TYPE(), QString::fromUtf16(c.inForce));
        EXPECT_EQ(model().CAM_BANDWIDTH(), c.bandwidth);
        EXPECT_EQ(model().CAM_QUALITY(), c.quality);
        EXPECT_EQ(model().CAM_KEYFRAME(), c.keyframe);
        EXPECT_EQ(model().MIC_RATE(), c.micRate);
        EXPECT_EQ(model().CAM_FRAMES(), c.frames);
        const auto onDevice = reopened(); // flushed at once
        EXPECT_EQ(onDevice->value(u"CONNECTION_TYPE"_s), amf::Value(QString::fromUtf16(c.inForce)));
        EXPECT_EQ(onDevice->value(u"CAM_BANDWIDTH"_s), amf::Value(c.bandwidth));
    }
}

TEST_F(Settings, TheChosenCameraIsRememberedWithoutAFlush)
{
    load();
    FakeCameras cameras;
    SettingsManager manager(cameras);
    model().messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::ON_USER_SELECTED_CAMERA, false, false, 9));
    EXPECT_EQ(model().CAM_INDEX(), -1) << "no camera can be opened: nothing stored";
    EXPECT_FALSE(model().plLocalSharedObject()->contains(u"CAM_INDEX"_s));

    cameras.camera = session::CameraSource::Camera{1, u"Front"_s};
    // The event still carries 9, but the index stored is 1, taken from the camera source.
    model().messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::ON_USER_SELECTED_CAMERA, false, false, 9));
    EXPECT_EQ(model().CAM_INDEX(), 1);
    EXPECT_EQ(model().plLocalSharedObject()->value(u"CAM_NAME"_s), amf::Value(u"Front"));
    EXPECT_FALSE(reopened()->contains(u"CAM_NAME"_s));
}

TEST_F(Settings, PerMeetingValuesOutliveTheClient)
{
    LocalSharedObjectManager &first = load();
    first.setLocalIsPresenter(true); // meeting id 0: not stored
    EXPECT_FALSE(first.getLocalIsPresenter());
    // Unlike the presenter flag, this variable is stored for meeting id 0 too, under a key that
    // starts with the id.
    first.setSessionOnlyLocalVariable(u"WELCOME_SCREEN_FINISHED"_s, true);
    EXPECT_TRUE(model().plLocalSharedObject()->contains(u"0_WELCOME_SCREEN_FINISHED"_s));

    model().setSessionID(4711);
    first.setLocalIsPresenter(true);
    first.setSessionOnlyLocalVariable(u"WELCOME_SCREEN_FINISHED"_s, true);
    EXPECT_TRUE(first.getLocalIsPresenter());
    // The copy taken next holds just what has reached the file, so the values have to be flushed
    // first.
    model().plLocalSharedObject()->flush();

    auto device = reopened();
    EXPECT_EQ(device->value(u"P_4711"_s), amf::Value(true));
    // Acts as a restart: the old model is released, and the new one needs the meeting id again
    // because keys such as P_4711 are built from it. `first` belongs to the old model and is not
    // used after this.
    configure();
    model().setSessionID(4711);
    LocalSharedObjectManager later(model(), device);
    EXPECT_TRUE(later.getLocalIsPresenter());
    EXPECT_EQ(later.getSessionOnlyLocalVariable(u"WELCOME_SCREEN_FINISHED"_s), amf::Value(true));
    // A key that was never stored gives undefined, not null.
    EXPECT_TRUE(later.getSessionOnlyLocalVariable(u"missing"_s).isUndefined());
}

} // namespace
