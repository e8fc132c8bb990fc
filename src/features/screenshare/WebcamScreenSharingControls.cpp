/*
 * Shares the presenter's screen by treating the capture driver as a camera and sending its
 * pictures to the meeting as a video stream. startScreenSharing() opens the camera and asks the
 * server; once the server reacts, publish() follows after a delay and joins camera, encoder and
 * stream. The connections and callbacks of one share hang on m_shareScope, so deleting that object
 * silences them together. stopScreenSharing() ends a share for the server, the model and
 * listeners, while dropShare() only releases the local objects. Errors that arrive later go
 * through fail(), which stops the share from the event loop.
 */
#include "WebcamScreenSharingControls.h"

#include "ScreenSharePublishEvent.h"
#include "platform/device/HostBridge.h"
#include "platform/media/Camera.h"
#include "platform/media/CameraDevices.h"
#include "platform/media/VideoEncoder.h"
#include "platform/rtmp/Connection.h"
#include "platform/rtmp/Stream.h"
#include "session/LogManager.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"
#include "session/PL_NetConnection.h"
#include "session/ScreenSharingVO.h"
#include "session/ServerCalls.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace screenshare {

namespace {

const QString category = u"WebcamScreenSharingControls"_s;
using session::MeetingEvent;

// Used when the driver has not told its capture size.
constexpr QSize kDefaultCapture{1920, 1080};

// Holds the single instance. After reset() the next getInstance() builds a new one, with fresh
// settings.
std::unique_ptr<WebcamScreenSharingControls> &instance()
{
    static std::unique_ptr<WebcamScreenSharingControls> controls;
    return controls;
}

// Returned by reference so that setCameraDevices() can assign it, even before an instance exists.
// The list is not owned and must outlive its use here.
const media::CameraDevices *&cameraDevices()
{
    static const media::CameraDevices *cameras = nullptr;
    return cameras;
}

session::PL_ModelLocator *model() { return session::PL_ModelLocator::getInstance(); }

} // namespace

WebcamScreenSharingControls::WebcamScreenSharingControls()
{
    // Half the measured upload, in bytes a second: 1000 kilobits give 62.5 kilobytes, thus 64000.
    // It is read once, when the object is made.
    m_maxKbps = model()->uploadBandwidth() / 8 / 2 * 1024;
    // The static instance is destroyed only after main() has returned. Camera and stream are let
    // go here, while the application still runs.
    if (auto *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { dropShare(); });
}

WebcamScreenSharingControls::~WebcamScreenSharingControls() { dropShare(); }

WebcamScreenSharingControls &WebcamScreenSharingControls::getInstance()
{
    auto &controls = instance();
    if (!controls)
        controls.reset(new WebcamScreenSharingControls);
    // Refreshed on every call, since the camera list or the host bridge may have been replaced
    // since the last one.
    controls->m_cameras = cameraDevices();
    controls->registerCallback();
    return *controls;
}

void WebcamScreenSharingControls::setCameraDevices(const media::CameraDevices *cameras)
{
    cameraDevices() = cameras;
    if (instance())
        instance()->m_cameras = cameras;
}

void WebcamScreenSharingControls::reset() { instance().reset(); }

void WebcamScreenSharingControls::registerCallback()
{
    device::HostBridge &page = model()->hostBridge();
    // The address of the bridge tells whether the callback is already registered there; a
    // different bridge gets its own registration.
    if (m_registeredOn == &page)
        return;
    m_registeredOn = &page;
    page.addCallback(
        u"VMCDPlugin_getSettings"_s, this, [this](const amf::Value &text) { takeSettings(text.toString()); });
}

bool WebcamScreenSharingControls::hasPlugin()
{
    if (!m_cameras)
        return false;
    const QStringList names = m_cameras->names();
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].contains(kDriverWord, Qt::CaseSensitive)) {
            // Besides answering, this notes the index that startScreenSharing() opens, so it must
            // run just before the camera is opened. The first matching name wins.
            m_velmoraCamIndex = i;
            return true;
        }
    }
    return false;
}

void WebcamScreenSharingControls::setMonitor(int index) { model()->hostCommand(u"VMCD_SetMonitor"_s, {index}); }

void WebcamScreenSharingControls::setApplication(const QString &name)
{
    model()->hostCommand(u"VMCD_SetApplication"_s, {name});
}

void WebcamScreenSharingControls::takeSettings(const QString &json)
{
    // The driver writes device paths with single backslashes; each stands for itself.
    QString escaped = json;
    // JSON would read the backslash in C:\cam as the start of an escape and reject the text.
    // Doubling keeps the path whole, but it also means the driver must not send JSON escapes of
    // its own.
    escaped.replace(u"\\"_s, u"\\\\"_s);
    const QJsonDocument document = QJsonDocument::fromJson(escaped.toUtf8());
    if (!document.isObject()) {
        session::LogManager::errorLog(u"the driver's settings are no JSON object; kept the old ones"_s, category);
        return;
    }
    const QJsonObject settings = document.object();
    // A key that is absent or not a number keeps its former value, so partial settings are
    // accepted.
    m_selectedMonitorIndex = settings.value(u"MonitorIndex").toInt(m_selectedMonitorIndex);
    m_shareWidth = settings.value(u"CaptureWidth").toDouble(m_shareWidth);
    m_shareHeight = settings.value(u"CaptureHeight").toDouble(m_shareHeight);
    m_waitingForInit = false;
    Q_EMIT settingsChanged();
}

rtmp::Connection *WebcamScreenSharingControls::meetingConnection() const
{
    auto *net = qobject_cast<session::PL_NetConnection *>(model()->plNetConnection());
    // The connection stays the property of the net connection; null stands for "not connected" as
    // well as for an object of another type.
    return net && net->connected() ? &net->rtmpConnection() : nullptr;
}

bool WebcamScreenSharingControls::startScreenSharing(QString *error)
{
    auto failWith = [error](const QString &reason) {
        session::LogManager::errorLog(u"cannot start: "_s + reason, category);
        if (error)
            *error = reason;
        return false;
    };
    session::PL_ModelLocator *m = model();
    // True means that a share is running or has been requested. A later refusal by the server is
    // reported through shareFailed().
    if (m->isScreenSharing())
        return true;
    if (!hasPlugin())
        return failWith(u"The screen-capture driver is not there."_s);
    rtmp::Connection *connection = meetingConnection();
    session::ServerCalls *calls = m->serverCalls();
    if (!connection || !calls)
        return failWith(u"There is no connection to the meeting."_s);
    // The checks up to here come before any object of the share is made, so a failure leaves
    // nothing to undo.
    std::unique_ptr<media::Camera> camera = m_cameras->open(m_velmoraCamIndex);
    if (!camera)
        return failWith(u"The screen-capture driver's camera could not be opened."_s);

    // Both sides must lie above 0 and at most at 8192, or the default is used for both: 2560 by
    // 1440 is kept, 2560 by 0 becomes 1920 by 1080. NaN fails the comparisons too.
    const bool sized = m_shareWidth > 0 && m_shareHeight > 0 && m_shareWidth <= 8192 && m_shareHeight <= 8192;
    const QSize size = sized ? QSize(int(m_shareWidth), int(m_shareHeight)) : kDefaultCapture;
    camera->setCaptureMode(size, FPS);
    m_screenCamera = std::move(camera);
    m_encoder = std::make_unique<media::VideoEncoder>(m->scheduler());
    m_screenNS = std::make_unique<rtmp::Stream>(*connection);
    m_shareScope = std::make_unique<QObject>();
    m_published = false;
    m_picturesSent = 0;
    m_publishedName.clear();

    QObject *scope = m_shareScope.get();
    connect(m_screenNS.get(), &rtmp::Stream::status, scope, [this](const amf::Value &info) {
        const QString code = info[u"code"].toString();
        session::LogManager::debugLog(u"screen stream: "_s + code, category);
        if (code == u"NetStream.Publish.Start")
            Q_EMIT published();
        else if (code == u"NetStream.Publish.BadName" || code == u"NetStream.Publish.Failed")
            fail(u"The meeting's server did not take the screen's stream."_s);
    });
    // The server has taken the start once it writes the share's slots; the stream follows a little later.
    auto heard = [this, scope](const session::BusEvent &) {
        // Two events can announce the same start; the flag lets only the first one schedule
        // publish(). It is set when the delay begins, not when the stream is up.
        if (m_published || !m_shareScope)
            return;
        m_published = true;
        model()->scheduler().after(scope, kPublishDelayMs, [this] { publish(); });
    };
    m->messageTarget()->listen(MeetingEvent::SCREEN_SHARING_SESSIONS_CONDUCTED, scope, heard);
    m->messageTarget()->listen(MeetingEvent::SCREEN_SHARE_START, scope, heard);
    // A dropped meeting connection ends the share with it: the capture must not
    // run on for a meeting screen that is gone. The rebuilt screen starts a new
    // one, on the new connection, when the presenter asks.
    connect(connection, &rtmp::Connection::status, scope, [this](const amf::Value &info) {
        const QString code = info[u"code"].toString();
        if (code != rtmp::StatusCode::ConnectClosed && code != rtmp::StatusCode::ConnectFailed)
            return;
        // This runs inside the connection's own signal, and dropShare() deletes the scope that the
        // handler hangs on. Queued, it happens after the signal has returned.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The share may have been ended by another path while this call was waiting.
                if (!m_shareScope)
                    return;
                session::LogManager::infoLog(u"the meeting connection closed: the share ends"_s, category);
                dropShare();
            },
            Qt::QueuedConnection);
    });

    // Must be on before the server is asked: fail() relies on stopScreenSharing(), which does
    // nothing while the flag is off.
    m->setIsScreenSharing(true);
    Q_EMIT screenCameraChanged();
    const amf::Value record = amf::Value::object({
        {u"width"_s, size.width()},
        {u"height"_s, size.height()},
        {u"recordingPlaybackVersion"_s, screenShareVersion},
        {u"screenShareFileType"_s, screenShareFileType.toString()},
        {u"userName"_s, m->rootVariableVO()->screenName()},
        {u"isPresenterStart"_s, true},
    });
    calls->call(MeetingEvent::SCREEN_SHARE_START.toString(),
                scope,
                {},
                [this](const amf::Value &info) {
                    fail(u"The meeting's server refused the share: "_s + info[u"description"].toString());
                },
                {record});
    // Pictures taken before publish() has connected the encoder go no further than the camera.
    m_screenCamera->start();
    return true;
}

void WebcamScreenSharingControls::publish()
{
    // The share may have been dropped during the delay.
    if (!m_screenNS || !m_screenCamera)
        return;
    auto *slots = qobject_cast<session::SharedSlots *>(model()->plMainSharedObject());
    session::ScreenSharingVO vo;
    vo.recordingPlaybackVersion = screenShareVersion;
    vo.fileType = screenShareFileType.toString();
    // The count is read now and not at the start, because it goes into the stream's name and the
    // server writes it when it takes the share. Without a shared object it is 0.
    vo.screenSharingSessionsConducted =
        slots ? slots->getProperty(MeetingEvent::SCREEN_SHARING_SESSIONS_CONDUCTED).toNumber() : 0;
    m_publishedName = session::determineStreamNameFromScreenSharingVO(vo);
    session::LogManager::infoLog(u"publishing the screen as "_s + m_publishedName, category);
    m_screenNS->publish(m_publishedName);

    QObject *scope = m_shareScope.get();
    // The plain pointer captured below stays good as long as the scope lives, since dropShare()
    // deletes the scope before the encoder.
    media::VideoEncoder *encoder = m_encoder.get();
    connect(m_screenCamera.get(), &media::Camera::frameCaptured, scope, [this, encoder](const QVideoFrame &frame) {
        const QSize size = frame.size();
        if (size.isEmpty())
            return;
        media::EncoderSettings wanted;
        wanted.h264 = true;
        wanted.h264Level = int(h264Level.toDouble() * 10);
        wanted.size = size;
        wanted.framesPerSecond = FPS;
        // The limit keeps the number within the range of int, which ends a little above 2.1e9.
        wanted.bandwidth = int(std::min(m_maxKbps, 1e9));
        wanted.quality = shareQuality;
        wanted.keyFrameInterval = 2 * FPS; // a late joiner waits two seconds at most
        // Configured again only when something differs, for example when the captured picture
        // changes its size during the share.
        if (!(encoder->settings() == wanted))
            encoder->configure(wanted);
        encoder->encode(frame);
    });
    connect(encoder, &media::VideoEncoder::tagEncoded, scope, [this](qint64 ms, const QByteArray &payload) {
        if (!m_screenNS)
            return;
        m_screenNS->sendVideo(quint32(ms), payload);
        ++m_picturesSent;
    });
    model()->messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::SCREEN_SHARE_START_LOCAL_PREVIEW));
}

void WebcamScreenSharingControls::stopScreenSharing()
{
    session::PL_ModelLocator *m = model();
    if (!m->isScreenSharing())
        return;
    session::LogManager::infoLog(u"stopScreenSharing"_s, category);
    // Deletes the scope as well, which is why the server call below has no context object.
    dropShare();
    if (session::ServerCalls *calls = m->serverCalls())
        calls->call(MeetingEvent::SCREEN_SHARE_STOP.toString(), nullptr, {}, {}, {amf::Value::null()});
    // Cleared before the event, so a listener that asks the model, or starts a new share, no
    // longer finds this one running.
    m->setIsScreenSharing(false);
    m->messageTarget()->dispatchEvent(ScreenSharePublishEvent(MeetingEvent::ON_SCREEN_SHARE_PUBLISH_STOPPED, this));
}

void WebcamScreenSharingControls::fail(const QString &reason)
{
    // Reported from inside the stream or the connection, which the stop takes away: so after they return.
    QMetaObject::invokeMethod(
        this,
        [this, reason] {
            // Several errors of one share may be queued; the first ends it and the others find no
            // scope and stay silent.
            if (!m_shareScope)
                return;
            session::LogManager::errorLog(reason, category);
            stopScreenSharing();
            Q_EMIT shareFailed(reason);
        },
        Qt::QueuedConnection);
}

void WebcamScreenSharingControls::dropShare()
{
    // The scope goes first: closing the stream may report a status, which must not come back as a
    // failure of the share. The steps below each allow for an absent object, so a repeated call
    // does no harm.
    m_shareScope.reset();
    if (m_screenNS) {
        m_screenNS->closeStream();
        m_screenNS->deleteStream();
        m_screenNS.reset();
    }
    m_encoder.reset();
    if (m_screenCamera) {
        m_screenCamera->stop();
        m_screenCamera.reset();
        // Sent after the pointer is cleared, so whoever reads the camera now finds none.
        Q_EMIT screenCameraChanged();
    }
    m_published = false;
}

} // namespace screenshare
