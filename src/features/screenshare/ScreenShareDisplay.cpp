/*
 * Turns share events from the meeting bus into a placed picture on one video sink. The picture
 * comes from one of three sources: a live stream through a decoder, the recorded track's container
 * in playback, or the capture camera in preview mode. Each source reports its picture size, and
 * size, zoom and view changes all run through relayout() into a single deferred sizePicture(). A
 * start must store the source size and stream name before it connects, and stopReceive() clears
 * the started flag so that the next start runs in full.
 */
#include "ScreenShareDisplay.h"

#include "ScreenSharingDisplayControls.h"
#include "WebcamScreenSharingControls.h"
#include "controls/CustomAlert.h"
#include "platform/composition/MediaContainer.h"
#include "platform/device/Scheduler.h"
#include "platform/media/Camera.h"
#include "platform/media/VideoDecoder.h"
#include "platform/rtmp/Connection.h"
#include "platform/rtmp/Stream.h"
#include "session/LogManager.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"
#include "session/PL_NetConnection.h"
#include "session/ServerCalls.h"
#include "session/TrackUtilities.h"

#include <QVideoFrame>

using namespace Qt::StringLiterals;

namespace screenshare {

namespace {

const QString category = u"ScreenShareDisplay"_s;
constexpr int kFullScreenSettleMs = 100;

} // namespace

ScreenShareDisplay::ScreenShareDisplay(QObject *parent, rtmp::Connection *connection, Mode mode)
    : QObject(parent), m_model(session::PL_ModelLocator::getInstance()), m_givenConnection(connection),
      m_controls(new ScreenSharingDisplayControls(*this)), m_mode(mode)
{
    using session::BusEvent;
    using session::MeetingEvent;
    // The strip only signals a wish; the zoom changes here, so setZoom() stays the one place that
    // writes it.
    connect(m_controls, &ScreenSharingDisplayControls::onFitScreen, this, [this] {
        setZoom(ScreenSharingZoomDisplayTypes::FIT_TO_SCREEN);
    });
    connect(m_controls, &ScreenSharingDisplayControls::onActualSize, this, [this] {
        setZoom(ScreenSharingZoomDisplayTypes::ACTUAL_SIZE);
    });

    auto *bus = m_model->messageTarget();
    // A preview listens for its own start alone and returns, so the viewer's start, stop and
    // full-screen events never reach it through these listeners.
    if (m_mode == Mode::Preview) {
        bus->listen(MeetingEvent::SCREEN_SHARE_START_LOCAL_PREVIEW, this, [this](const BusEvent &) { startPreview(); });
        return;
    }
    bus->listen(MeetingEvent::TAB_FULLSCREEN_LOCAL, this, [this](const BusEvent &event) {
        onFullScreenChange(event.eventData().toBool());
    });
    bus->listen(MeetingEvent::SCREEN_SHARE_START, this, [this](const BusEvent &event) { setViewerStarted(event); });
    bus->listen(MeetingEvent::SCREEN_SHARE_STOP, this, [this](const BusEvent &) { stopReceive(); });
    // Only the value false matters here: sharing switched off ends the reception, while true
    // leaves the start to SCREEN_SHARE_START.
    bus->listen(MeetingEvent::SCREEN_SHARING_ON, this, [this](const BusEvent &event) {
        if (!event.eventData().toBool())
            stopReceive();
    });
    // A seek ends the share shown so far. Since stopReceive() clears m_started, a start record
    // that follows the seek is taken as a first start again.
    if (m_model->rootVariableVO()->isRecordingPlayback())
        bus->listen(MeetingEvent::ON_RECORDING_SEEK, this, [this](const BusEvent &) { stopReceive(); });

    // A display made after the share began starts as if it had heard the start.
    if (m_model->isScreenShareOn()) {
        auto *slots = qobject_cast<session::SharedSlots *>(m_model->plMainSharedObject());
        setViewerStarted(MeetingEvent(MeetingEvent::SCREEN_SHARE_START,
                                      false,
                                      false,
                                      slots ? slots->getProperty(MeetingEvent::SCREEN_SHARE_START) : amf::Value()));
    }
}

// Defined here, where rtmp::Stream and media::VideoDecoder are complete types; the header only
// declares them, and unique_ptr needs the full type to delete them.
ScreenShareDisplay::~ScreenShareDisplay() = default;

void ScreenShareDisplay::setViewerStarted(const session::BusEvent &event)
{
    // A participant who is sharing does not play a share as viewer, so the start is dropped before
    // any state changes.
    if (m_model->isScreenSharing())
        return;
    const amf::Value &record = event.eventData();
    if (record.isMissing())
        return;
    session::ScreenSharingVO vo;
    vo.loadFromRecordingCommandArguments(record);
    m_screenSharingVO = vo;
    // Comes before addMediaElement(), which hands m_sourceSize to a container it has just found; a
    // container already held gets the new size from setSourceSize() itself.
    setSourceSize(vo.width, vo.height, "start record");

    const bool playback = m_model->rootVariableVO()->isRecordingPlayback();
    if (playback)
        addMediaElement();
    // A repeated start refreshes the record and the source size but leaves stream, zoom and full
    // screen alone. Live, it takes the waiting sign down; in a replay the sign stays until the
    // container has a picture.
    if (m_started) {
        // The presenter sends its start twice; the second only confirms the first.
        setPleaseWait(playback && !hasRecordedPicture());
        return;
    }
    // A late joiner's only start may come after the first picture did. In a replay the
    // container may still hold a picture of another place, until the composition jumps.
    setPleaseWait(playback ? !hasRecordedPicture() : m_pictureSize.isEmpty());
    leaveFullScreen();
    session::LogManager::infoLog(u"start: %1 x %2, version %3, share %4, file type \"%5\", user \"%6\""_s.arg(vo.width)
                                     .arg(vo.height)
                                     .arg(vo.recordingPlaybackVersion)
                                     .arg(vo.screenSharingSessionsConducted)
                                     .arg(vo.fileType, vo.userName),
                                 category);
    // connectStream() takes the name from this member, not from an argument, so it has to be set
    // first.
    m_streamName = session::determineStreamNameFromScreenSharingVO(vo);

    if (playback) {
        // A replay opens no stream, because the recorded container draws into the sink; only the
        // sharer's name is needed.
        setUserName(vo.userName);
    } else {
        m_connection = connection();
        connectStream(vo.userName, true);
    }
    setZoom(ScreenSharingZoomDisplayTypes::FIT_TO_SCREEN);
    // Waits until the branch above has set m_userName, through setUserName() directly or inside
    // connectStream().
    m_controls->setUserName(m_userName);
    relayout();
    // Comes last, so a listener to startedChanged finds the name, the zoom and the stream already
    // set up.
    setStarted(true);
}

// Expects m_connection and m_streamName to be set by the caller. The user name is stored even when
// one of the checks below ends the call without a stream.
void ScreenShareDisplay::connectStream(const QString &userName, bool /*self*/)
{
    setUserName(userName);
    if (!m_connection || !m_connection->connected()) {
        session::LogManager::errorLog(u"no meeting connection to play "_s + m_streamName, category);
        return;
    }
    if (m_streamName.isEmpty()) {
        session::LogManager::errorLog(u"the start record names no stream"_s, category);
        return;
    }
    m_stream = std::make_unique<rtmp::Stream>(*m_connection);
    m_decoder = std::make_unique<media::VideoDecoder>();
    m_decoder->setVideoSink(m_sink);
    // Forgets the size of earlier pictures, so the layout does not use it for the new stream
    // before its first picture is decoded.
    m_pictureSize = {};
    const QString name = m_streamName;
    // The name is captured by value, so a status message names the stream it was connected for
    // even if m_streamName has changed since.
    connect(m_stream.get(), &rtmp::Stream::status, this, [name](const amf::Value &info) {
        session::LogManager::debugLog(u"Screensharing: "_s + name + u": "_s + info[u"code"].toString(), category);
    });
    connect(m_stream.get(),
            &rtmp::Stream::data,
            this,
            [this](const QString &handler, const std::vector<amf::Value> &args, quint32) {
                if (handler == u"onMetaData" && !args.empty())
                    onMetaData(args.front());
            });
    media::VideoDecoder *decoder = m_decoder.get();
    // The decoder is the context object of this connection, so Qt drops the connection when the
    // decoder is destroyed and the raw pointer in the lambda is not used afterwards.
    connect(m_stream.get(), &rtmp::Stream::video, decoder, [decoder](quint32 ms, const QByteArray &payload) {
        decoder->feed(ms, payload);
    });
    connect(decoder, &media::VideoDecoder::pictureSizeChanged, this, [this](QSize size) {
        m_pictureSize = size;
        // The first real size means a picture has been decoded, which is the moment the waiting
        // sign can go. An empty size only causes a new layout.
        if (!size.isEmpty())
            setPleaseWait(false);
        relayout();
    });
    m_stream->setBufferTime(0);
    m_stream->play(m_streamName, rtmp::Stream::kLiveOnly);
    m_stream->receiveAudio(false);
}

// The name is ignored: the track is looked up under the fixed SCREEN_SHARING key whatever is
// passed.
void ScreenShareDisplay::setRecordedObjectName(const QString &) { addMediaElement(); }

void ScreenShareDisplay::addMediaElement()
{
    // Keeps the connections below from being made twice when several starts arrive. If no
    // container is found, the member stays null and the next call looks again.
    if (m_recordedContainer)
        return;
    composition::MediaContainer *container = session::TrackUtilities::mediaElement<composition::MediaContainer>(
        session::TrackUtilities::SCREEN_SHARING.toString());
    if (!container)
        return;
    // Later starts reuse it; what it shows at any time is the composition's to decide.
    m_recordedContainer = container;
    // Brings the container up to date with what is known by now; later changes reach it through
    // setSourceSize() and setVideoSink().
    container->setSize(m_sourceSize);
    container->setVideoSink(m_sink);
    m_pictureSize = container->pictureSize();
    connect(container, &composition::MediaContainer::pictureSizeChanged, this, [this] {
        m_pictureSize = m_recordedContainer->pictureSize();
        relayout();
    });
    // After a seek the sink still shows the picture of the place left: the sign covers it
    // until the first picture of the new place has come.
    connect(container, &composition::MediaContainer::hasPictureChanged, this, [this] {
        // Without a started share the sign is left alone, so a picture change after stopReceive()
        // does not bring it back.
        if (m_started)
            setPleaseWait(!hasRecordedPicture());
    });
    relayout();
}

bool ScreenShareDisplay::hasRecordedPicture() const { return m_recordedContainer && m_recordedContainer->hasPicture(); }

// Ends a share in either mode and may be called when nothing runs. In a replay there is no stream,
// so the container, its sink and the picture size are kept for the next start.
void ScreenShareDisplay::stopReceive()
{
    setZoom(ScreenSharingZoomDisplayTypes::FIT_TO_SCREEN);
    setStarted(false);
    setPleaseWait(false);
    if (m_stream) {
        m_stream->closeStream();
        m_stream->deleteStream();
        // The stream goes before the decoder it feeds. Resetting it also makes isPlaying() false.
        m_stream.reset();
        m_decoder.reset();
        m_pictureSize = {};
        // The surface must not keep showing the last picture of a share that ended.
        if (m_sink)
            m_sink->setVideoFrame(QVideoFrame());
    }
    leaveFullScreen();
}

void ScreenShareDisplay::startPreview()
{
    WebcamScreenSharingControls &capture = WebcamScreenSharingControls::getInstance();
    media::Camera *camera = capture.screenCamera();
    // Without a camera the call ends before anything is touched, so a preview already running
    // keeps its camera and sink.
    if (!camera) {
        controls::CustomAlert::show(u"screenCamera is null!"_s);
        return;
    }
    // When the driver now offers another camera, the earlier one has to give up the sink first, or
    // two cameras would hold the same one.
    if (m_previewCamera && m_previewCamera != camera)
        qobject_cast<media::Camera *>(m_previewCamera.data())->setPreviewSink(nullptr);
    m_previewCamera = camera;
    camera->setPreviewSink(m_sink);
    // The size goes through the same check as a stream's: an unusable one is logged and the size
    // of the captured frames serves instead.
    setSourceSize(capture.shareWidth(), capture.shareHeight(), "capture driver");
    // Until the driver tells its size, the pictures' own is used.
    disconnect(camera, &media::Camera::frameCaptured, this, nullptr);
    // Runs for each captured frame but lays out only on a change of size. The first 1280 x 720
    // frame differs from the unset size and is stored; those after it match and do nothing.
    connect(camera, &media::Camera::frameCaptured, this, [this](const QVideoFrame &frame) {
        if (frame.size() != m_pictureSize.toSize()) {
            m_pictureSize = frame.size();
            relayout();
        }
    });
    if (!m_previewShown) {
        m_previewShown = true;
        Q_EMIT previewShownChanged();
    }
    setZoom(ScreenSharingZoomDisplayTypes::FIT_TO_SCREEN);
}

void ScreenShareDisplay::stopPreview()
{
    // m_previewCamera is a QPointer, so a camera destroyed meanwhile reads as null and this part
    // is skipped; the rest of the state is reset either way.
    if (auto *camera = qobject_cast<media::Camera *>(m_previewCamera.data())) {
        camera->setPreviewSink(nullptr);
        disconnect(camera, nullptr, this, nullptr);
    }
    m_previewCamera = nullptr;
    m_pictureSize = {};
    // An empty frame clears the surface, which would otherwise go on showing the last captured
    // picture.
    if (m_sink)
        m_sink->setVideoFrame(QVideoFrame());
    if (m_previewShown) {
        m_previewShown = false;
        Q_EMIT previewShownChanged();
    }
}

void ScreenShareDisplay::onMetaData(const amf::Value &info)
{
    const double width = info[u"width"].toNumber();
    const double height = info[u"height"].toNumber();
    session::LogManager::debugLog(u"onMetaData: %1, %2"_s.arg(width).arg(height), category);
    // Replaces the size from the start record. With 1280 x 720 in the record and 1920 x 1080 in
    // the metadata, the layout uses 1920 x 1080 from here on.
    setSourceSize(width, height, "stream metadata");
    relayout();
}

void ScreenShareDisplay::setVideoSink(QVideoSink *sink)
{
    if (sink == m_sink)
        return;
    m_sink = sink;
    // The sink may come or change after a source has started, so each source that exists is
    // pointed at the new one. Sources made later take m_sink when they are set up.
    if (auto *camera = qobject_cast<media::Camera *>(m_previewCamera.data()))
        camera->setPreviewSink(sink);
    if (m_decoder)
        m_decoder->setVideoSink(sink);
    if (m_recordedContainer)
        m_recordedContainer->setVideoSink(sink);
    Q_EMIT videoSinkChanged();
}

void ScreenShareDisplay::setViewSize(double width, double height)
{
    const QSizeF size(width, height);
    if (size == m_viewSize)
        return;
    m_viewSize = size;
    relayout();
}

void ScreenShareDisplay::pointerEntered() { setControlsShown(true); }

void ScreenShareDisplay::pointerExited() { setControlsShown(false); }

void ScreenShareDisplay::tapped()
{
    // Touch has no hover: a tap shows the strip that the pointer's entry shows.
    setControlsShown(true);
}

void ScreenShareDisplay::setZoom(int zoomDisplayType)
{
    // The signal also serves the smoothing and actualSize properties. The layout below is
    // requested even for an unchanged zoom, because callers rely on it after other changes.
    if (zoomDisplayType != m_zoomDisplayType) {
        m_zoomDisplayType = zoomDisplayType;
        Q_EMIT zoomDisplayTypeChanged();
    }
    relayout();
}

void ScreenShareDisplay::relayout()
{
    // The skin lays itself out at once; the picture follows on the next frame,
    // for the size the display has by then.
    if (m_sizingPending)
        return;
    // Several changes before the next frame, such as a new view size and a new zoom, share one
    // sizing. The flag is cleared before sizePicture() runs, so a change made during the sizing
    // can book the next frame.
    m_sizingPending = true;
    m_model->scheduler().nextFrame(this, [this] {
        m_sizingPending = false;
        sizePicture();
    });
}

void ScreenShareDisplay::sizePicture()
{
    // Takes both sizes, so the pictures' own can stand in while the source size is unknown or
    // unusable.
    const PicturePlacement placement = placePicture(m_sourceSize, m_pictureSize, m_viewSize, m_zoomDisplayType);
    if (placement.picture == m_placement.picture && placement.drawArea == m_placement.drawArea)
        return;
    m_placement = placement;
    Q_EMIT placementChanged();
}

bool ScreenShareDisplay::leaveFullScreen()
{
    // Sends no event when full screen is already off, so starts and stops outside full screen
    // cause no needless switch.
    if (!m_model->isFullScreen())
        return false;
    // The model changes before the event goes out, so a listener that asks isFullScreen() gets the
    // same answer as the event's data.
    m_model->setIsFullScreen(false);
    m_model->messageTarget()->dispatchEvent(
        session::MeetingEvent(session::MeetingEvent::TAB_FULLSCREEN_LOCAL, true, false, false));
    // Sizes at once with the view size known now, without waiting for a frame; a later
    // setViewSize() corrects it when the panel has its new size.
    sizePicture();
    return true;
}

void ScreenShareDisplay::onFullScreenChange(bool fullScreen)
{
    if (fullScreen != m_opaqueBackground) {
        m_opaqueBackground = fullScreen;
        Q_EMIT opaqueBackgroundChanged();
    }
    // The layout manager moves the panel meanwhile.
    m_model->scheduler().after(this, kFullScreenSettleMs, [this] { relayout(); });
}

void ScreenShareDisplay::setSourceSize(double width, double height, const char *from)
{
    // An unusable size is logged but still stored; placePicture() gets the picture's size beside
    // it. The text in from only names the origin in the log.
    if (!isUsableSize({width, height}))
        session::LogManager::errorLog(
            u"unusable screen size %1 x %2 from the %3; the picture's own size is used"_s.arg(width).arg(height).arg(
                QLatin1StringView(from)),
            category);
    m_sourceSize = {width, height};
    if (m_recordedContainer)
        m_recordedContainer->setSize(m_sourceSize);
}

void ScreenShareDisplay::setPleaseWait(bool shown)
{
    // Like the setters below, it signals only on a real change, so callers can repeat a value
    // freely.
    if (shown == m_pleaseWaitShown)
        return;
    m_pleaseWaitShown = shown;
    Q_EMIT pleaseWaitShownChanged();
}

void ScreenShareDisplay::setStarted(bool started)
{
    if (started == m_started)
        return;
    m_started = started;
    Q_EMIT startedChanged();
}

void ScreenShareDisplay::setUserName(const QString &name)
{
    if (name == m_userName)
        return;
    m_userName = name;
    Q_EMIT userNameChanged();
}

void ScreenShareDisplay::setControlsShown(bool shown)
{
    if (shown == m_controlsShown)
        return;
    m_controlsShown = shown;
    Q_EMIT controlsShownChanged();
}

rtmp::Connection *ScreenShareDisplay::connection() const
{
    // A connection given at construction wins. It is held by a QPointer, so once it is destroyed
    // the meeting's connection is used, and null is returned if there is none.
    if (m_givenConnection)
        return m_givenConnection;
    auto *connection = qobject_cast<session::PL_NetConnection *>(m_model->plNetConnection());
    return connection ? &connection->rtmpConnection() : nullptr;
}

} // namespace screenshare
