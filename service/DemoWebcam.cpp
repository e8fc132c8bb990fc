/*
 * Puts a moving test picture on the air as a scripted participant's webcam. Joining sets off two
 * chained calls to the seat, and only a true answer to the second builds the stream, the encoder
 * and the camera. Frames then run from camera to encoder to stream, but the camera waits until the
 * server confirms the publish. Leaving, a new grant and destruction all tear the three down
 * through the same stop.
 */
#include "DemoWebcam.h"

#include "ScriptedParticipant.h"
#include "ServiceLog.h"

#include "platform/media/TestPictureCamera.h"
#include "platform/media/VideoEncoder.h"
#include "platform/rtmp/Stream.h"

using namespace Qt::StringLiterals;

namespace service {

namespace {

// Read again for each captured frame as well as at the start, so it has to keep returning the same
// values.
media::EncoderSettings settings()
{
    media::EncoderSettings s;
    s.framesPerSecond = 10;
    // A steady quality, within a ceiling that skips pictures: the test picture's busy
    // detail would leave a rate control complaining at every frame.
    s.quality = 50;
    s.bandwidth = 48'000;
    s.keyFrameInterval = 20; // a newcomer's picture starts at a key frame: two seconds at most
    return s;
}

} // namespace

DemoWebcam::DemoWebcam(device::Scheduler &scheduler, ScriptedParticipant &participant, QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_participant(participant)
{
    connect(&participant, &ScriptedParticipant::joined, this, &DemoWebcam::takeSeat);
    connect(&participant, &ScriptedParticipant::left, this, &DemoWebcam::stop);
}

DemoWebcam::~DemoWebcam() { stop(); }

QString DemoWebcam::seat() const { return u"vidConf%1_mc"_s.arg(amf::numberToString(m_participant.uniqueId())); }

void DemoWebcam::takeSeat()
{
    const QString prefix = u"FCAVPresence."_s + seat() + u'.';
    m_participant.call(prefix + u"connect"_s, {}, this, [this, prefix](const amf::Value &) {
        m_participant.call(prefix + u"startPublish"_s,
                           {amf::Value(seat()), amf::Value(true), amf::Value(false), amf::Value(QString())},
                           this,
                           [this](const amf::Value &granted) {
                               if (granted.toBool())
                                   goOnAir();
                               else
                                   qCInfo(lcService) << "demo: no free webcam seat for" << m_participant.person().name;
                           });
    });
}

void DemoWebcam::goOnAir()
{
    // A grant may come while an earlier set is still up; clearing it first leaves one stream,
    // encoder and camera.
    stop();
    m_stream = std::make_unique<rtmp::Stream>(m_participant.connection());
    m_encoder = std::make_unique<media::VideoEncoder>(m_scheduler);
    m_camera = std::make_unique<media::TestPictureCamera>(m_scheduler);
    const media::EncoderSettings wanted = settings();
    m_encoder->configure(wanted);
    m_camera->setCaptureMode(wanted.size, wanted.framesPerSecond);
    connect(m_encoder.get(), &media::VideoEncoder::tagEncoded, this, [this](qint64 ms, const QByteArray &payload) {
        m_stream->sendVideo(quint32(ms), payload);
    });
    // The drop comes before encoding, so an encoded picture is not lost between two that build on
    // each other. The bandwidth figure serves as a byte count here: 47,999 pending bytes let a
    // frame through, 48,000 do not.
    connect(m_camera.get(), &media::Camera::frameCaptured, this, [this](const QVideoFrame &frame) {
        // Behind a stalled server the pictures are skipped rather than piled up.
        if (m_stream->pendingBytes() < settings().bandwidth)
            m_encoder->encode(frame);
    });
    // Connected before the publish call, so that the answer cannot be missed.
    connect(m_stream.get(), &rtmp::Stream::status, this, [this](const amf::Value &info) {
        if (info[u"code"].toString() == u"NetStream.Publish.Start") {
            m_onAir = true;
            m_camera->start();
        }
    });
    m_stream->publish(seat(), u"live"_s);
}

void DemoWebcam::stop()
{
    m_onAir = false;
    if (m_camera)
        m_camera->stop();
    // The order matters: the camera's handler uses the encoder and the stream, and the encoder's
    // handler uses the stream, so each source goes before what it feeds.
    m_camera.reset();
    m_encoder.reset();
    m_stream.reset();
}

} // namespace service
