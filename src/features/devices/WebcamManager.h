#pragma once

// The client's one camera manager. It chooses the camera the participant's
// webcam uses and holds it for the run, lists the camera names for the device
// dialogs, applies the connection-quality preset to the camera and lowers its
// bandwidth while shared content is shown. Everything that shows or publishes
// the own camera reaches it through here.

#include "features/devices/CameraAccess.h"
#include "features/devices/LocalCamera.h"
#include "features/devices/WebcamNames.h"
#include "platform/media/CameraDevices.h"
#include "session/SettingsManager.h"

#include <QObject>

#include <memory>

namespace devices {

class WebcamManager : public QObject, public session::CameraSource
{
    Q_OBJECT
    Q_PROPERTY(devices::WebcamNames *webcamNamesArrayCollection READ webcamNamesArrayCollection CONSTANT)
    Q_PROPERTY(int numberOfWebcams READ numberOfWebcams NOTIFY camerasChanged)
    Q_PROPERTY(int userSelectedWebcamIndex READ userSelectedWebcamIndex NOTIFY camerasChanged)

public:
    static constexpr QStringView kSecondInstance =
        u"WebcamManager can only be accessed through WebcamManager.getInstance()";
    static constexpr int kReducedBandwidth = 12800;
    static constexpr QSize kCaptureSize{324, 243};

    // The one manager of the run; a second construction throws std::logic_error.
    explicit WebcamManager(const media::CameraDevices &devices, QObject *parent = nullptr);
    ~WebcamManager() override;
    static WebcamManager *getInstance();

    // Chooses a camera when none is held; sets the model's NO_CAMS_FOUND either way.
    LocalCamera *webcam();
    bool isWebcamAvailable() { return webcam() != nullptr; }
    // Whether `webcam` would give a camera, asked of the device list alone so
    // that no camera is opened; sets the model's NO_CAMS_FOUND as `webcam` does.
    bool offersCamera();
    void getCameraNames();
    void setWebcamIndex(const QString &index);

    void updateCameraSettings(LocalCamera *camera, bool force = false);
    void reduceBandwidth(LocalCamera *camera);
    void restoreBandwidth(LocalCamera *camera);
    bool isBandwidthReduced() const { return m_isBandwidthReduced; }
    void setIsBandwidthReduced(bool reduced) { m_isBandwidthReduced = reduced; }

    // Stops every use of the camera: the meeting has ended.
    void releaseCamera();

    // The participant's permission to use the camera.
    CameraAccess &access() { return m_access; }

    int userSelectedWebcamIndex() const { return m_userSelectedWebcamIndex; }
    int numberOfWebcams() const { return m_numberOfWebcams; }
    WebcamNames *webcamNamesArrayCollection() { return &m_names; }

    std::optional<Camera> cameraInUse() override;

Q_SIGNALS:
    void camerasChanged();
    // The held camera was replaced or dropped.
    void webcamChanged();
    // Another camera is held in place of `from`, with its settings: whoever
    // shows or publishes `from` moves to `to` now, before `from` closes.
    void cameraSwitched(devices::LocalCamera *from, devices::LocalCamera *to);
    // Whoever uses the camera lets go of it now.
    void cameraReleased();

private:
    LocalCamera *hold(int index, std::unique_ptr<media::Camera> camera);
    void drop();
    std::unique_ptr<media::Camera> openByText(const QString &index, int *opened) const;
    void tryStoredChoice();
    void applyRule();
    // The index the stored choice or the rule would open among `names`, or -1.
    int storedIndex(const QStringList &names) const;
    static int ruleIndex(const QStringList &names);

    const media::CameraDevices &m_devices;
    CameraAccess m_access;
    std::unique_ptr<LocalCamera> m_held;
    WebcamNames m_names;
    int m_userSelectedWebcamIndex = -1;
    int m_numberOfWebcams = 0;
    bool m_storedChoiceTried = false;
    bool m_isBandwidthReduced = false;
};

} // namespace devices
