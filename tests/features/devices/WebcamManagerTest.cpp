/*
 * Checks how WebcamManager picks a camera, lists the names, applies encoder settings and starts or
 * stops the device, using fake cameras and a settings store in a temporary directory. The choice
 * is made lazily: the first read of webcam() tries the stored index and name, then falls back to a
 * rule, and the camera found is held for later reads. Tests therefore set up the device list and
 * the store before that first read. Only one manager may exist at a time, which shapes how the
 * fixture replaces it.
 */
#include "features/devices/WebcamManager.h"

#include "SessionFixture.h"
#include "platform/device/LocalStore.h"

#include <QAbstractItemModelTester>

using namespace Qt::StringLiterals;
using devices::WebcamManager;

namespace {

// Records the last capture mode and whether it is running, so a test can tell settings that
// reached the device from those only noted by the manager's camera object.
class FakeCamera final : public media::Camera
{
public:
    explicit FakeCamera(QString name) : m_name(std::move(name)) {}
    QString name() const override { return m_name; }
    void setCaptureMode(QSize size, int framesPerSecond) override
    {
        mode = size;
        fps = framesPerSecond;
    }
    void start() override { active = true; }
    void stop() override { active = false; }
    bool isActive() const override { return active; }

    QSize mode;
    int fps = 0;
    bool active = false;

private:
    QString m_name;
};

// The list can be changed during a test to plug cameras in or out. The position in it is the
// camera index.
struct FakeDevices final : media::CameraDevices
{
    QStringList names() const override { return list; }
    std::unique_ptr<media::Camera> open(int index) const override
    {
        // Counted before the range check, so failed attempts show too; mutable because open() is
        // const.
        ++opened;
        if (index < 0 || index >= list.size())
            return nullptr;
        return std::make_unique<FakeCamera>(list.at(index));
    }
    QStringList list;
    mutable int opened = 0;
};

class Webcams : public testing_support::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        model().setPlLocalSharedObject(device::LocalStore::open(u"pl_local"_s, dir.path()));
    }
    // Writes the index and the name as a pair, since a stored choice holds only if that name is
    // still found at that index.
    void store(int index, const QString &name)
    {
        model().plLocalSharedObject()->setValue(u"CAM_INDEX"_s, amf::Value(double(index)));
        model().plLocalSharedObject()->setValue(u"CAM_NAME"_s, amf::Value(name));
    }
    void preset(double bandwidth, double quality, double keyframe, double frames)
    {
        model().setCAM_BANDWIDTH(bandwidth);
        model().setCAM_QUALITY(quality);
        model().setCAM_KEYFRAME(keyframe);
        model().setCAM_FRAMES(frames);
    }
    // Not a plain getter: reading webcam() may choose and open a camera.
    QString heldName() { return manager->webcam() ? manager->webcam()->name() : u"none"_s; }
    // A fresh run: a new manager, which has tried no stored choice yet.
    void restart()
    {
        // The old manager must go first. Assigning directly would build the new one while the old
        // still lives, and the constructor throws on a second instance.
        manager.reset();
        devices.opened = 0;
        manager = std::make_unique<WebcamManager>(devices);
    }

    QTemporaryDir dir;
    // Declared before manager, which is built from it and so must be destroyed first.
    FakeDevices devices;
    std::unique_ptr<WebcamManager> manager = std::make_unique<WebcamManager>(devices);
};

TEST_F(Webcams, ChoosesByStoredChoiceThenByTheRule)
{
    struct Case
    {
        const char *what;
        QStringList names;
        std::optional<std::pair<int, QString>> stored;
        QString chosen;
        int index;
    };
    // Without a usable stored choice, several names give index 1 and a single name gives index 0.
    // For example, a, b, c with "gone" stored at 2 falls back to b at 1. An index of -1 stands for
    // no camera.
    const Case cases[] = {
        {"two cameras, nothing stored: the front one", {u"back"_s, u"front"_s}, {}, u"front"_s, 1},
        {"one camera: the default", {u"only"_s}, {}, u"only"_s, 0},
        {"stored choice that still matches", {u"a"_s, u"b"_s, u"c"_s}, {{2, u"c"_s}}, u"c"_s, 2},
        {"stored name no longer at its index", {u"a"_s, u"b"_s, u"c"_s}, {{2, u"gone"_s}}, u"b"_s, 1},
        {"stored index past the end", {u"a"_s}, {{4, u"e"_s}}, u"a"_s, 0},
        {"stored choice is not filtered", {u"a"_s, u"Google cam"_s}, {{1, u"Google cam"_s}}, u"Google cam"_s, 1},
        {"the rule refuses a Google camera", {u"Google cam"_s}, {}, u"none"_s, -1},
        {"no cameras", {}, {}, u"none"_s, -1},
    };
    int run = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        configure();
        // Each case gets its own store name (run0, run1 and so on), so no choice carries over from
        // the case before.
        model().setPlLocalSharedObject(device::LocalStore::open(u"run"_s + QString::number(run++), dir.path()));
        devices.list = c.names;
        restart();
        if (c.stored)
            store(c.stored->first, c.stored->second);
        // Asking whether there is a camera opens none and answers what the read will give.
        model().setNO_CAMS_FOUND(c.chosen != u"none");
        // The flag was just set to the opposite of the expected value, so the check on it below
        // passes only if offersCamera() writes it.
        EXPECT_EQ(manager->offersCamera(), c.chosen != u"none");
        EXPECT_EQ(devices.opened, 0);
        EXPECT_EQ(model().NO_CAMS_FOUND(), c.chosen == u"none");
        // This read opens the camera, so it has to follow the check that nothing was opened.
        EXPECT_EQ(heldName(), c.chosen);
        EXPECT_EQ(manager->userSelectedWebcamIndex(), c.index);
        EXPECT_EQ(model().NO_CAMS_FOUND(), c.chosen == u"none");
        if (c.stored) {
            // Falling back does not overwrite the store: "gone" stays saved although b is in use.
            EXPECT_EQ(model().plLocalSharedObject()->value(u"CAM_NAME"_s).toString(), c.stored->second);
        }
    }
}

TEST_F(Webcams, TriesTheStoredChoiceOnceAndKeepsTheHeldCamera)
{
    devices.list = {u"a"_s, u"b"_s, u"c"_s};
    store(0, u"a"_s);
    manager->setWebcamIndex(u"2"_s); // held before the first read: the stored choice is never tried
    EXPECT_EQ(heldName(), u"c");
    // Taken after the camera is held; two further reads must give the same object without opening
    // a device.
    const int opened = devices.opened;
    EXPECT_EQ(manager->webcam(), manager->webcam());
    EXPECT_EQ(devices.opened, opened);

    manager->setWebcamIndex(u"9"_s); // opens nothing: the rule applies at the next read
    // The requested index is kept as given until the next read replaces it. That read gives b at
    // 1, not the stored a at 0, so the store is not tried late.
    EXPECT_EQ(manager->userSelectedWebcamIndex(), 9);
    EXPECT_EQ(heldName(), u"b");
    EXPECT_EQ(manager->userSelectedWebcamIndex(), 1);
}

TEST_F(Webcams, ListsNamesWithHiddenOnesAndEachRowNamesItsCamera)
{
    // Attached before the first change, so a model signal that does not match the rows aborts the
    // test at once.
    QAbstractItemModelTester tester(manager->webcamNamesArrayCollection(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    devices.list = {u"Google cam"_s, u"front"_s, u"Google back"_s, u"usb"_s};
    manager->getCameraNames();
    auto *names = manager->webcamNamesArrayCollection();
    // Names with "Google" are left out of the rows but still counted, so row numbers and camera
    // indexes differ: row 1 is usb, at index 3.
    EXPECT_EQ(names->visibleNames(), (QStringList{u"front"_s, u"usb"_s}));
    EXPECT_EQ(manager->numberOfWebcams(), 4);
    // The second row is camera 3, not camera 1.
    manager->setWebcamIndex(QString::number(names->cameraIndexAt(1)));
    EXPECT_EQ(heldName(), u"usb");

    devices.list = {u"Google cam"_s};
    manager->getCameraNames();
    EXPECT_EQ(names->rowCount(), 0);
    EXPECT_EQ(manager->numberOfWebcams(), 1);
    EXPECT_EQ(heldName(), u"usb"); // a camera that goes is only noticed when the list is empty
    // An explicit index is not filtered, so this opens a camera that has no row in the list.
    manager->setWebcamIndex(u"0"_s);
    EXPECT_EQ(heldName(), u"Google cam");

    devices.list.clear();
    manager->getCameraNames();
    // With no device the list shows one placeholder row. Its index of -1 keeps it from being taken
    // for a camera, and the count stays 0.
    EXPECT_EQ(names->visibleNames(), (QStringList{u"No Webcam Found"_s}));
    EXPECT_EQ(names->cameraIndexAt(0), -1);
    EXPECT_EQ(manager->numberOfWebcams(), 0);
    EXPECT_EQ(heldName(), u"none");
    EXPECT_TRUE(model().NO_CAMS_FOUND());
}

TEST_F(Webcams, PresetReducedAndRestoredBandwidthReachTheCamera)
{
    devices.list = {u"only"_s};
    auto *camera = manager->webcam();
    ASSERT_TRUE(camera);
    // The cast holds because FakeDevices::open() creates nothing but FakeCamera.
    auto &device = static_cast<FakeCamera &>(camera->device());
    preset(51200, 95, 240, 24);

    manager->updateCameraSettings(camera);
    // The settings read as size, frame rate, bandwidth, quality and keyframe interval, a different
    // order from the arguments of preset().
    EXPECT_EQ(camera->settings(), (media::EncoderSettings{{324, 243}, 24, 51200, 95, 240}));
    EXPECT_EQ(device.mode, QSize(324, 243));
    EXPECT_EQ(device.fps, 24);

    // Bandwidth falls from 51200 to 12800 and quality from 95 to 0; size, frame rate and keyframe
    // interval stay.
    manager->reduceBandwidth(camera);
    EXPECT_TRUE(manager->isBandwidthReduced());
    EXPECT_EQ(camera->settings(), (media::EncoderSettings{{324, 243}, 24, 12800, 0, 240}));

    preset(25600, 0, 150, 15);
    manager->updateCameraSettings(camera); // unforced while reduced: nothing
    EXPECT_EQ(camera->settings().bandwidth, 12800);
    EXPECT_EQ(camera->settings().framesPerSecond, 24);

    // Forcing applies the new preset but does not end the reduced state, which only
    // restoreBandwidth() clears here.
    manager->updateCameraSettings(camera, true);
    EXPECT_EQ(camera->settings(), (media::EncoderSettings{{324, 243}, 15, 25600, 0, 150}));
    EXPECT_TRUE(manager->isBandwidthReduced());
    manager->reduceBandwidth(camera); // still counted as reduced: nothing
    EXPECT_EQ(camera->settings().bandwidth, 25600);

    preset(12800, 0, 100, 5);
    // Bandwidth comes from the preset as it is now, but the frame rate stays 15 and the keyframe
    // interval 150, although the preset says 5 and 100.
    manager->restoreBandwidth(camera);
    EXPECT_FALSE(manager->isBandwidthReduced());
    EXPECT_EQ(camera->settings(), (media::EncoderSettings{{324, 243}, 15, 12800, 0, 150}));
    preset(51200, 95, 240, 24);
    manager->restoreBandwidth(camera); // not reduced: nothing
    EXPECT_EQ(camera->settings().bandwidth, 12800);

    // A null camera is ignored, and it must not switch the manager to the reduced state either.
    manager->updateCameraSettings(nullptr, true);
    manager->reduceBandwidth(nullptr);
    EXPECT_FALSE(manager->isBandwidthReduced());
}

TEST_F(Webcams, OneInstanceAndTheQualityPresetsReadItsCamera)
{
    EXPECT_EQ(WebcamManager::getInstance(), manager.get());
    try {
        WebcamManager second(devices);
        FAIL() << "a second manager was made";
    } catch (const std::logic_error &error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), WebcamManager::kSecondInstance);
    }
    // The failed construction must leave the first manager registered.
    EXPECT_EQ(WebcamManager::getInstance(), manager.get());

    devices.list = {u"back"_s, u"front"_s};
    // Nothing has read webcam() yet, so this call through the base interface has to make the
    // choice itself: two names give index 1.
    const auto camera = static_cast<session::CameraSource &>(*manager).cameraInUse();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->index, 1);
    EXPECT_EQ(camera->name, u"front");
}

TEST_F(Webcams, ReleasingTheCameraStopsItAndTellsItsUsers)
{
    devices.list = {u"only"_s};
    auto *camera = manager->webcam();
    manager->access().allow();
    int told = 0;
    QObject::connect(manager.get(), &WebcamManager::cameraReleased, [&] { ++told; });
    // Uses are counted: after two acquires and one release, one user is left and the device keeps
    // running.
    camera->acquire();
    camera->acquire();
    EXPECT_TRUE(camera->device().isActive());
    camera->release();
    EXPECT_TRUE(camera->device().isActive());
    manager->access().deny(); // a camera not allowed never runs
    EXPECT_FALSE(camera->device().isActive());
    // The remaining use survived the refusal, so allowing again restarts the device without a new
    // acquire().
    manager->access().allow();
    EXPECT_TRUE(camera->device().isActive());
    manager->releaseCamera();
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(camera->device().isActive());
}

} // namespace
