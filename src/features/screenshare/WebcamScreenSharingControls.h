#pragma once

// The one object through which the client deals with the screen-capture
// driver, which offers the presenter's screen as a camera whose name holds
// the product word. It finds that camera, takes the driver's capture
// settings from the hosting page, passes the presenter's choice of monitor
// or window to the host, and publishes the captured screen as H.264 under
// the share's stream name until the share stops.

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <memory>

namespace media {
class Camera;
class CameraDevices;
class VideoEncoder;
} // namespace media
namespace rtmp {
class Connection;
class Stream;
} // namespace rtmp

namespace screenshare {

class WebcamScreenSharingControls : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double shareWidth READ shareWidth NOTIFY settingsChanged)
    Q_PROPERTY(double shareHeight READ shareHeight NOTIFY settingsChanged)

public:
    static constexpr QStringView kDriverWord = u"Velmora";
    static constexpr int kPublishDelayMs = 2000;

    ~WebcamScreenSharingControls() override;

    static WebcamScreenSharingControls &getInstance();
    // The device's cameras; none means no driver can be found.
    static void setCameraDevices(const media::CameraDevices *cameras);
    // Forgets the share and the driver's settings (between tests).
    static void reset();

    bool hasPlugin();
    void setMonitor(int index);
    void setApplication(const QString &name);
    // Opens the driver's camera, asks the server to start the share and
    // publishes once it has; false, with the reason in `error`, when it cannot.
    bool startScreenSharing(QString *error = nullptr);
    void stopScreenSharing();

    media::Camera *screenCamera() const { return m_screenCamera.get(); }
    rtmp::Stream *screenNS() const { return m_screenNS.get(); }
    int velmoraCamIndex() const { return m_velmoraCamIndex; }
    double shareWidth() const { return m_shareWidth; }
    double shareHeight() const { return m_shareHeight; }
    int numMonitors() const { return m_numMonitors; }
    int selectedMonitorIndex() const { return m_selectedMonitorIndex; }
    bool waitingForInit() const { return m_waitingForInit; }
    int picturesSent() const { return m_picturesSent; }

    // The page callback "VMCDPlugin_getSettings".
    void takeSettings(const QString &json);

    // The stream-name version, file type, rate, H.264 profile and level, and quality of a driver share.
    static constexpr double screenShareVersion = 3;
    static constexpr QStringView screenShareFileType = u"mp4";
    static constexpr int FPS = 15;
    static constexpr QStringView h264Level = u"1";
    static constexpr QStringView h264Profile = u"baseline";
    static constexpr int shareQuality = 100;

Q_SIGNALS:
    void settingsChanged();
    void screenCameraChanged();
    // The screen's stream is on air.
    void published();
    // A share that had started could not go on (the server or the stream refused it); it has stopped.
    void shareFailed(const QString &reason);

private:
    WebcamScreenSharingControls();
    void registerCallback();
    void publish();
    void dropShare();
    void fail(const QString &reason);
    rtmp::Connection *meetingConnection() const;

    const media::CameraDevices *m_cameras = nullptr;
    std::unique_ptr<media::Camera> m_screenCamera;
    std::unique_ptr<rtmp::Stream> m_screenNS;
    std::unique_ptr<media::VideoEncoder> m_encoder;
    std::unique_ptr<QObject> m_shareScope; // owns the share's listeners and timers
    int m_velmoraCamIndex = -1;
    double m_shareWidth = 0;
    double m_shareHeight = 0;
    int m_numMonitors = 1;
    int m_selectedMonitorIndex = 0;
    bool m_waitingForInit = true;
    double m_maxKbps = 512;
    QString m_publishedName;
    bool m_published = false;
    int m_picturesSent = 0;
    const void *m_registeredOn = nullptr; // the host bridge that has the settings callback
};

} // namespace screenshare
