/*
 * Runs one participant's tile, which either sends the own camera or shows a remote or recorded
 * seat. connect() opens the seat's shared object and stream; startWebcam then publishes the camera
 * through a CameraPublisher, while startReceive plays the seat into a decoder that draws on the
 * tile's video sink. A recorded seat has no stream of its own and draws from a media container
 * instead. Bus events drive pausing, size and bandwidth; the mode must be set before setUp(),
 * since it decides which of them are heard.
 */
#include "features/webcams/ParticipantDisplay.h"

#include "controls/CustomAlert.h"
#include "features/devices/WebcamManager.h"
#include "features/webcams/CameraPublisher.h"
#include "features/webcams/Logging.h"
#include "platform/composition/MediaContainer.h"
#include "platform/media/VideoDecoder.h"
#include "platform/rtmp/Connection.h"
#include "platform/rtmp/SharedObject.h"
#include "platform/rtmp/Stream.h"
#include "session/Deployment.h"
#include "session/MeetingEvent.h"
#include "session/MessageTarget.h"
#include "session/PL_ModelLocator.h"
#include "session/PL_RootVariableVO.h"
#include "session/ServerCalls.h"
#include "session/TrackUtilities.h"

using namespace Qt::StringLiterals;
using session::MeetingEvent;

namespace webcams {

namespace {

session::PL_ModelLocator *model() { return session::PL_ModelLocator::getInstance(); }

devices::WebcamManager *cameras() { return devices::WebcamManager::getInstance(); }

// The camera manager's current camera, or null without a manager or a camera. A non-null result
// therefore also proves that cameras() can be used.
devices::LocalCamera *heldCamera() { return cameras() ? cameras()->webcam() : nullptr; }

} // namespace

ParticipantDisplay::ParticipantDisplay(QObject *parent) : QObject(parent) {}

ParticipantDisplay::~ParticipantDisplay()
{
    // The container is shared with the track it belongs to, so its sink is cleared only while it
    // still is this tile's; another tile may have put its own there.
    if (m_recordedContainer && m_recordedContainer->videoSink() == m_sink)
        m_recordedContainer->setVideoSink(nullptr);
    tearDown();
    disconnectLocal();
}

// Cuts the name at the first " from ", in upper or lower case: "Ann From Sales" becomes "Ann". A
// name without it is returned whole.
QString ParticipantDisplay::displayNameOf(const QString &name)
{
    const qsizetype from = name.toLower().indexOf(u" from "_s);
    return from < 0 ? name : name.left(from);
}

bool ParticipantDisplay::isSmall() const
{
    return m_viewState == ViewState::BroadcastingSmall || m_viewState == ViewState::ReceivingSmall;
}

QString ParticipantDisplay::startStopToolTip() const { return u"Click here to stop sharing your mic and/or webcam"_s; }

// The target marks which tile an event concerns. The bus carries events to the other tiles too, so
// the receiving handlers compare it with themselves.
void ParticipantDisplay::dispatch(QStringView type, const amf::Value &data, QObject *target)
{
    MeetingEvent event(type, false, false, data);
    event.setIntendedTarget(target);
    if (auto *m = model())
        m->messageTarget()->dispatchEvent(event);
}

// Calls a method of the seat on the server: seat "s1" and name "connect" give
// "FCAVPresence.s1.connect". Without handlers the answer is ignored. With them, a successful
// "connect" leads on to "startPublish" for the own seat, and other calls report a refusal or a
// failure to the user.
void ParticipantDisplay::seatCall(const QString &name, amf::Elements args, bool withHandlers)
{
    auto *calls = model() ? model()->serverCalls() : nullptr;
    // Without a seat name the method path would be malformed, so nothing is sent.
    if (m_seat.isEmpty() || !calls)
        return;
    const QString method = u"FCAVPresence."_s + m_seat + u'.' + name;
    if (!withHandlers) {
        calls->call(method, nullptr, {}, {}, std::move(args));
        return;
    }
    if (name == u"connect") {
        calls->call(
            method,
            this,
            [this](const amf::Value &) {
                // Read when the answer arrives, not when the call was made: a seat that is the
                // participant's own by then asks to publish.
                if (m_self)
                    seatCall(
                        u"startPublish"_s,
                        {amf::Value(m_seat), amf::Value(true), amf::Value(false), amf::Value(m_publishCodecPrefix)},
                        true);
            },
            [](const amf::Value &info) { qCDebug(lcWebcams) << "onConnectStatus:" << info.debugString(); },
            std::move(args));
        return;
    }
    calls->call(
        method,
        this,
        [](const amf::Value &result) {
            // Only a plain boolean false means that the seat was refused; other answers, null
            // included, count as accepted.
            if (result.isBool() && !result.toBool())
                controls::CustomAlert::show(kFullMessage.toString(), kFullTitle.toString());
        },
        [](const amf::Value &) {
            controls::CustomAlert::show(u"Please try again. If this problem persists, contact "_s +
                                            session::Deployment::current().supportAddress,
                                        kFailedTitle.toString());
        },
        std::move(args));
}

void ParticipantDisplay::connect(rtmp::Connection *connection, const QString &seat, const QString &name, bool isSelf)
{
    // The seat name is stored first because the calls below build their method path from it.
    m_seat = seat;
    m_userName = name.trimmed();
    m_self = isSelf;
    m_connection = connection;
    Q_EMIT seatChanged();
    // No stream is made on this path, so publishCamera and startReceive will return without
    // sending or playing.
    if (!connection) {
        // The seat's calls go over the model's connection all the same.
        seatCall(u"connect"_s, {}, true);
        return;
    }
    m_seatObject = std::make_unique<rtmp::SharedObject>(*connection, seat, false);
    // QObject::connect is spelled out because this class's own connect hides it. The handler is
    // attached before the shared object connects, so that the first sync is not missed.
    QObject::connect(m_seatObject.get(),
                     &rtmp::SharedObject::sync,
                     this,
                     [this](const std::vector<rtmp::SharedObject::Change> &changes) {
                         for (const auto &change : changes) {
                             // The other slots of the seat are ignored; "v" alone says whether the
                             // seat sends video.
                             if (change.name == u"v")
                                 onSeatChanges();
                         }
                     });
    m_seatObject->connect();
    seatCall(u"connect"_s, {}, true);
    m_stream = std::make_unique<rtmp::Stream>(*connection);
    QObject::connect(m_stream.get(), &rtmp::Stream::status, this, &ParticipantDisplay::onStreamStatus);
}

void ParticipantDisplay::onStreamStatus(const amf::Value &info)
{
    qCDebug(lcWebcams).noquote() << u"Participants: "_s + m_userName + u": "_s + info[u"code"].toString();
}

// Turns the seat's flag into a bus event aimed at this tile. In receiving mode the tile hears it
// itself, and listenByMode's handlers then call setReceiveVideo.
void ParticipantDisplay::onSeatChanges()
{
    const bool on = m_seatObject && m_seatObject->property(u"v"_s).toBool();
    Q_EMIT isReceivingVideoChange();
    dispatch(on ? MeetingEvent::ON_RECEIVE_VIDEO_UNPAUSE : MeetingEvent::ON_RECEIVE_VIDEO_PAUSE,
             amf::Value(u"remote"_s),
             this);
}

bool ParticipantDisplay::isReceivingVideo() const
{
    // A recorded seat counts as sending video while its record says it is on,
    // whether or not its track was found.
    if (m_recorded)
        return receiveVideo();
    // The last known flag does not count once the shared object has lost its connection.
    return m_seatObject && m_seatObject->isConnected() && m_seatObject->property(u"v"_s).toBool();
}

void ParticipantDisplay::startWebcam()
{
    qCInfo(lcWebcams).noquote() << u"startPublish: seat: "_s + m_seat;
    setCurrentMode(MODE_BROADCASTING);
    devices::LocalCamera *camera = heldCamera();
    // The tile stays in broadcasting mode without a camera; the signal and the failure event tell
    // the others.
    if (!camera) {
        Q_EMIT noWebcamFound();
        dispatchFailedToStart();
        return;
    }
    // Ends whatever the stream was doing before, because the same stream object is used for
    // playing and for publishing.
    closeStream();
    showCameraPicture(true);
    if (auto *m = model())
        m->setIsBroadcastingVideo(true);
    publishCamera();
    dispatch(MeetingEvent::ON_VIDEO_CONFERENCE_PUBLISH_START, amf::Value::null(), this);
    // setCurrentMode skips this when the mode was already broadcasting, so the size and bandwidth
    // are settled here in either case.
    checkSize();
}

void ParticipantDisplay::publishCamera()
{
    devices::LocalCamera *camera = heldCamera();
    if (!m_stream || !camera || !model())
        return;
    qCInfo(lcWebcams).noquote() << u"_netStream.publish: "_s + m_publishCodecPrefix + m_seat;
    // The stream is published before the publisher exists, since creating the publisher starts the
    // camera and sets pictures flowing.
    m_stream->publish(m_seat, u"live"_s);
    m_publisher = std::make_unique<CameraPublisher>(model()->scheduler(), *camera, *m_stream);
}

void ParticipantDisplay::stopWebcam()
{
    seatCall(u"stopPublish"_s, {});
    showCameraPicture(false);
    m_publisher.reset();
    closeStream();
    if (auto *m = model())
        m->setIsBroadcastingVideo(false);
    dispatch(MeetingEvent::ON_VIDEO_CONFERENCE_PUBLISH_STOP, amf::Value::null(), this);
}

void ParticipantDisplay::closeStream()
{
    // The publisher goes first, so that no picture is sent on a stream that is being closed.
    m_publisher.reset();
    if (m_decoder)
        m_decoder->reset();
    if (m_stream)
        m_stream->closeStream();
}

void ParticipantDisplay::startReceive(const amf::Value &record)
{
    setCurrentMode(MODE_RECEIVING);
    // The own seat is not played back; its tile only changes mode.
    if (m_self)
        return;
    closeStream();
    const QString prefix =
        record[u"publishCodecPrefix"].isMissing() ? QString() : record[u"publishCodecPrefix"].toString();
    qCDebug(lcWebcams).noquote() << u"playCodecPrefix: "_s + prefix;
    if (!m_stream)
        return;
    m_stream->setBufferTime(0);
    // The prefix decides the name to play: "mp4:" with seat "s1" gives "mp4:s1.mp4", and no prefix
    // gives just "s1".
    const bool mp4 = prefix == u"mp4:";
    m_stream->receiveVideo(mp4 ? false : receiveVideo());
    const QString name = prefix + m_seat + (mp4 ? u".mp4"_s : QString());
    qCDebug(lcWebcams).noquote() << u"receiveStreamName: "_s + name;
    // The decoder is kept between plays. It is the context of the stream connection, so when
    // stopReceive deletes it the feed is cut with it, and the next start makes and connects a new
    // one.
    if (!m_decoder) {
        m_decoder = std::make_unique<media::VideoDecoder>();
        m_decoder->setVideoSink(m_sink);
        QObject::connect(
            m_decoder.get(), &media::VideoDecoder::pictureSizeChanged, this, &ParticipantDisplay::pictureSizeChanged);
        QObject::connect(m_stream.get(),
                         &rtmp::Stream::video,
                         m_decoder.get(),
                         [this](quint32 ms, const QByteArray &payload) { m_decoder->feed(ms, payload); });
    }
    m_stream->play(name, rtmp::Stream::kLiveOnly);
}

// Prepares the tile for a seat of a recording: name and flags come from the record, the picture
// from the track that carries the seat's name. Missing fields become empty text, and the seat is
// never treated as the participant's own.
void ParticipantDisplay::setRecordedSeatName(const amf::Value &record)
{
    m_seat = record[u"seat"].isMissing() ? QString() : record[u"seat"].toString();
    m_userName = record[u"speaker"].isMissing() ? QString() : record[u"speaker"].toString().trimmed();
    m_self = false;
    m_recorded = true;
    Q_EMIT seatChanged();
    setCurrentMode(MODE_RECEIVING);
    const amf::Value v = record[u"v"];
    // Video is on only for a real boolean true; a missing field or another type means off.
    setReceiveVideo(v.isBool() && v.boolValue());
    // A tile used for another seat before must stop hearing that seat's track before the pointer
    // moves on.
    if (m_recordedContainer)
        m_recordedContainer->disconnect(this);
    m_recordedContainer = session::TrackUtilities::mediaElement<composition::MediaContainer>(m_seat);
    // The seat still counts by its flag without a track, so the change is announced on this path
    // as well.
    if (!m_recordedContainer) {
        qCDebug(lcWebcams) << "no recorded track for the seat" << m_seat;
        Q_EMIT isReceivingVideoChange();
        return;
    }
    m_recordedContainer->setSize(QSizeF(320, 240));
    QObject::connect(m_recordedContainer,
                     &composition::MediaContainer::pictureSizeChanged,
                     this,
                     &ParticipantDisplay::pictureSizeChanged);
    attachRecordedPicture();
    Q_EMIT isReceivingVideoChange();
}

void ParticipantDisplay::attachRecordedPicture()
{
    // A seat recorded without its picture is heard only.
    if (m_recordedContainer)
        m_recordedContainer->setVideoSink(receiveVideo() ? m_sink.data() : nullptr);
}

void ParticipantDisplay::stopReceive()
{
    if (m_recordedContainer && m_recordedContainer->videoSink() == m_sink)
        m_recordedContainer->setVideoSink(nullptr);
    closeStream();
    // Asked before the decoder goes, because pictureSize() reads from it. The change is announced
    // afterwards, when a reader already gets the new size.
    const bool hadPicture = pictureSize().isValid();
    m_decoder.reset();
    if (hadPicture)
        Q_EMIT pictureSizeChanged();
    showCameraPicture(false);
}

// Tells the server's seat object, the model and the attendee list of the same state, so that they
// agree on whether video is playing.
void ParticipantDisplay::setSharedObjectIsVideoPlaying(bool on)
{
    seatCall(u"SOVideoPlaying"_s, {amf::Value(on)});
    if (auto *m = model())
        m->setIsBroadcastingVideo(on);
    dispatch(MeetingEvent::UPDATE_VIDEO_BROADCASTING_INDICATOR_IN_THE_ATTENDEE_LIST);
}

void ParticipantDisplay::setSharedObjectIsAudioPlaying(bool on) { seatCall(u"SOAudioPlaying"_s, {amf::Value(on)}); }

void ParticipantDisplay::dispatchFailedToStart()
{
    dispatch(MeetingEvent::ON_VIDEO_CONFERENCE_PUBLISH_FAILED, amf::Value::null(), this);
}

// Switches the incoming picture on or off for a live stream, a recorded track or both. A call that
// changes nothing returns early and leaves the decoder's state alone.
void ParticipantDisplay::setReceiveVideo(bool on)
{
    if (on == receiveVideo())
        return;
    m_receiveVideo = on;
    if (m_stream) {
        m_stream->receiveVideo(on);
        // The decoder starts afresh and the sink is blanked, so that the last picture before the
        // switch does not stay on screen.
        if (m_decoder)
            m_decoder->reset();
        if (m_sink)
            m_sink->setVideoFrame({});
        setPictureShown(on);
    }
    if (m_recordedContainer) {
        attachRecordedPicture();
        setPictureShown(on);
    }
    Q_EMIT receiveVideoChanged();
}

QSize ParticipantDisplay::pictureSize() const
{
    // A live decoder takes precedence over a recorded track. With neither, or with the recorded
    // video off, the size is invalid, which stopReceive takes to mean no picture.
    if (m_decoder)
        return m_decoder->pictureSize();
    return m_recordedContainer && receiveVideo() ? m_recordedContainer->pictureSize() : QSize();
}

void ParticipantDisplay::setPictureShown(bool shown)
{
    if (m_pictureShown == shown)
        return;
    m_pictureShown = shown;
    Q_EMIT pictureShownChanged();
}

void ParticipantDisplay::setVideoSink(QVideoSink *sink)
{
    if (m_sink == sink)
        return;
    // The sink may arrive after or before the sources. It is stored for those made later and
    // passed on at once to the decoder, recorded track and camera that exist now.
    m_sink = sink;
    if (m_decoder)
        m_decoder->setVideoSink(sink);
    attachRecordedPicture();
    if (m_camera)
        m_camera->device().setPreviewSink(sink);
    Q_EMIT videoSinkChanged();
}

void ParticipantDisplay::setMyCountValue(int count)
{
    if (m_count == count)
        return;
    m_count = count;
    Q_EMIT myCountValueChanged();
}

// Holds the camera for the tile's preview. m_camera being set means exactly one acquire is
// outstanding, and the early return keeps acquire and release in pairs.
void ParticipantDisplay::showCameraPicture(bool on)
{
    if (on == bool(m_camera))
        return;
    if (on) {
        devices::LocalCamera *camera = heldCamera();
        if (!camera)
            return;
        m_camera = camera;
        camera->device().setPreviewSink(m_sink);
        camera->acquire();
        // When the manager gives up its camera, sending stops before the preview lets go, because
        // the publisher has a hold of its own on the camera.
        QObject::connect(cameras(), &devices::WebcamManager::cameraReleased, this, [this] {
            m_publisher.reset();
            showCameraPicture(false);
        });
        QObject::connect(cameras(), &devices::WebcamManager::cameraSwitched, this, &ParticipantDisplay::switchCamera);
    } else {
        // Cuts the two connections made when the picture came on; left in place they would pile up
        // with each showing.
        if (cameras())
            QObject::disconnect(cameras(), nullptr, this, nullptr);
        m_camera->device().setPreviewSink(nullptr);
        m_camera->release();
        m_camera = nullptr;
        // The sink would otherwise keep the camera's last frame.
        if (m_sink)
            m_sink->setVideoFrame({});
    }
}

void ParticipantDisplay::switchCamera(devices::LocalCamera *from, devices::LocalCamera *to)
{
    // A switch between cameras this tile does not show is none of its business, and without a new
    // camera there is nothing to go over to.
    if (m_camera != from || !to)
        return;
    // The new camera shows and goes out on the same stream before the old one lets go.
    to->device().setPreviewSink(m_sink);
    to->acquire();
    // setCamera moves the publisher's own hold from the old camera to the new one; the lines
    // around it move the tile's.
    if (m_publisher)
        m_publisher->setCamera(*to);
    from->device().setPreviewSink(nullptr);
    from->release();
    m_camera = to;
}

void ParticipantDisplay::connectLocalCamera()
{
    if (m_mode != MODE_PREVIEW)
        setCurrentMode(MODE_PREVIEW);
    m_self = true;
    devices::LocalCamera *camera = heldCamera();
    // The tile is in preview mode by now even without a camera, so a later call can try again from
    // there.
    if (!camera) {
        Q_EMIT noWebcamFound();
        return;
    }
    // A camera picked anew: the old one lets go first.
    showCameraPicture(false);
    cameras()->updateCameraSettings(camera, true);
    showCameraPicture(true);
}

void ParticipantDisplay::disconnectLocal() { showCameraPicture(false); }

void ParticipantDisplay::setCurrentMode(QStringView mode)
{
    if (m_mode == mode)
        return;
    qCDebug(lcWebcams).noquote() << u"setting currentMode to "_s + mode.toString();
    m_mode = mode.toString();
    // Sent before checkSize, so a directly connected handler still sees the view state of the old
    // mode.
    Q_EMIT currentModeChanged();
    checkSize();
}

void ParticipantDisplay::setViewState(ViewState state)
{
    if (m_viewState == state)
        return;
    m_viewState = state;
    qCDebug(lcWebcams) << "stateChanged: currentState:" << state;
    Q_EMIT viewStateChanged();
}

// Chooses the full or the small view by whether content is shared, and fits the camera's bandwidth
// to it. It runs on a change of mode, when publishing starts and on CONTENT_ON.
void ParticipantDisplay::checkSize()
{
    auto *m = model();
    if (!m)
        return;
    const bool broadcasting = m_mode == MODE_BROADCASTING;
    // Looked up only while broadcasting, so that a tile showing somebody else does not change the
    // own camera's bandwidth.
    devices::LocalCamera *camera = broadcasting && cameras() ? cameras()->webcam() : nullptr;
    if (m->contentIsBeingShared()) {
        if (camera) {
            // A forced preset may have lifted the bandwidth while it still counted as
            // reduced; going small always runs at the reduced bandwidth.
            cameras()->setIsBandwidthReduced(false);
            cameras()->reduceBandwidth(camera);
        }
        setViewState(broadcasting ? ViewState::BroadcastingSmall : ViewState::ReceivingSmall);
    } else {
        if (camera)
            cameras()->restoreBandwidth(camera);
        setViewState(broadcasting ? ViewState::Broadcasting : ViewState::Receiving);
    }
}

void ParticipantDisplay::setUp()
{
    if (m_setUp || !model())
        return;
    m_setUp = true;
    // The bandwidth stays counted as reduced while content is shown, so that
    // the preset's bandwidth returns when the content ends.
    m_modeAtSetUp = m_mode;
    // The listeners are fixed by the mode stored just above; a later change of mode does not add
    // or remove them until the next tearDown and setUp.
    listenByMode(true);
}

void ParticipantDisplay::tearDown()
{
    if (!m_setUp)
        return;
    m_setUp = false;
    listenByMode(false);
    if (m_seatObject) {
        // Disconnected before it closes, so that a sync caused by closing does not reach
        // onSeatChanges.
        m_seatObject->disconnect(this);
        m_seatObject->close();
        m_seatObject.reset();
    }
}

void ParticipantDisplay::listenByMode(bool on)
{
    auto *m = model();
    if (!m)
        return;
    session::MessageTarget &bus = *m->messageTarget();
    if (!on) {
        // Removes the tile's listeners whatever the mode was, so the two directions need not match
        // case by case.
        bus.unlistenAll(this);
        return;
    }
    bus.listen(MeetingEvent::CONTENT_ON, this, [this](const session::BusEvent &) { checkSize(); });
    bus.listen(MeetingEvent::TAB_FULLSCREEN_LOCAL, this, [this](const session::BusEvent &) { onFullScreen(); });
    if (m_modeAtSetUp == MODE_BROADCASTING || m_modeAtSetUp == MODE_PREVIEW) {
        bus.listen(MeetingEvent::ON_BROADCAST_VIDEO_PAUSE, this, [this](const session::BusEvent &) {
            onBroadcastVideoPause();
        });
        bus.listen(MeetingEvent::ON_BROADCAST_VIDEO_UNPAUSE, this, [this](const session::BusEvent &) {
            onBroadcastVideoUnPause();
        });
        bus.listen(MeetingEvent::ON_BROADCAST_AUDIO_VOL, this, [this](const session::BusEvent &event) {
            onBroadcastAudioVol(event);
        });
        bus.listen(MeetingEvent::BANDWITH_SETTING, this, [this](const session::BusEvent &) { onBandwidthSetting(); });
    }
    // Depends on the session and not on the mode, so during playback a tile of any mode listens
    // for the recorded flags.
    if (m->rootVariableVO()->isRecordingPlayback())
        bus.listen(MeetingEvent::VID_CONF_VIDEO_PLAYING_CHANGE, this, [this](const session::BusEvent &event) {
            onRecordedVideoPlaying(event.eventData());
        });
    if (m_modeAtSetUp == MODE_RECEIVING) {
        bus.listen(MeetingEvent::ON_RECEIVE_VIDEO_PAUSE, this, [this](const session::BusEvent &event) {
            // A null target matches no tile, so an event sent without one pauses nobody.
            if (QObject *target = event.intendedTarget(); target && target == this)
                setReceiveVideo(false);
        });
        bus.listen(MeetingEvent::ON_RECEIVE_VIDEO_UNPAUSE, this, [this](const session::BusEvent &event) {
            // Resuming asks for more than pausing does: the event must also carry "remote", as
            // onSeatChanges sends it.
            if (QObject *target = event.intendedTarget();
                target && target == this && event.eventData().toString() == u"remote")
                setReceiveVideo(true);
        });
    }
}

// The event reaches the tile for other seats too. Only its own seat's record changes the picture,
// but the layout event follows in either case, and this tile's CONTENT_ON listener runs checkSize
// on it.
void ParticipantDisplay::onRecordedVideoPlaying(const amf::Value &record)
{
    const amf::Value v = record[u"v"];
    qCDebug(lcWebcams).noquote() << u"onRecSOVideoPlaying "_s + m_seat + u", v = "_s + v.toString();
    if (record[u"seat"].toString() == m_seat) {
        // The picture follows the flag, so that a seat whose video comes on shows it.
        setReceiveVideo(v.isBool() && v.boolValue());
        Q_EMIT isReceivingVideoChange();
    }
    // The stage lays itself out again by the tiles that send video.
    dispatch(MeetingEvent::CONTENT_ON);
}

// Full screen turns the incoming video off, and leaving it turns the video on again.
void ParticipantDisplay::onFullScreen()
{
    if (auto *m = model())
        setReceiveVideo(!m->isFullScreen());
}

void ParticipantDisplay::onBandwidthSetting()
{
    // Only the camera is updated here. A publisher listens for the camera's settings and sets up
    // its encoder again by itself.
    if (auto *camera = heldCamera())
        cameras()->updateCameraSettings(camera);
}

void ParticipantDisplay::onBroadcastVideoPause()
{
    if (m_viewState == ViewState::Preview) {
        showCameraPicture(false);
        setPictureShown(false);
        return;
    }
    stopWebcam();
    controls::CustomAlert::show(u"Mic & webcam broadcasting has been stopped because your audio was muted and you've "
                                u"paused your video."_s,
                                kStoppedTitle.toString());
}

void ParticipantDisplay::onBroadcastVideoUnPause()
{
    if (!heldCamera())
        return;
    showCameraPicture(true);
    setPictureShown(true);
    if (m_viewState == ViewState::Preview)
        return;
    // stopWebcam drops the publisher, so after a full stop the stream is published anew; a
    // publisher still running is left as it is.
    if (!m_publisher)
        publishCamera();
    setSharedObjectIsVideoPlaying(true);
}

// Stores the new microphone level and acts only when it crosses zero. Going from 40 to 0 reports
// the audio as off if video is on, or else stops the broadcast; 0 to 40 reports it as on; 40 to 60
// just stores the level.
void ParticipantDisplay::onBroadcastAudioVol(const session::BusEvent &event)
{
    auto *m = model();
    // Read before the new level overwrites it, since the comparison below needs both.
    const double previous = m->MIC_GAIN();
    const double level = event.eventData().toNumber();
    m->setMIC_GAIN(level);
    if (m_viewState == ViewState::Preview)
        return;
    if (previous > 0 && level == 0) {
        // With video still going out the seat stays on air and only its audio flag changes; with
        // neither left, the whole broadcast ends.
        if (m->isBroadcastingVideo()) {
            setSharedObjectIsAudioPlaying(false);
        } else {
            stopWebcam();
            controls::CustomAlert::show(u"Mic & webcam broadcasting has been stopped because your video was paused "
                                        u"and you've muted your audio."_s,
                                        kStoppedTitle.toString());
        }
    } else if (previous == 0 && level > 0) {
        setSharedObjectIsAudioPlaying(true);
    }
}

} // namespace webcams
