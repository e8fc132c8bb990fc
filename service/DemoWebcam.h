#pragma once

// The webcam of a scripted participant: once it is in the meeting it takes
// its own seat as a person's client does (the seat's connect, then its
// startPublish), publishes the seat's live stream and films the moving test
// picture into it in Sorenson H.263, key frames close together so that a
// newcomer sees a picture at once. It starts again after each return.

#include <QObject>

#include <memory>

namespace device {
class Scheduler;
}
namespace media {
class TestPictureCamera;
class VideoEncoder;
} // namespace media
namespace rtmp {
class Stream;
}

namespace service {

class ScriptedParticipant;

class DemoWebcam : public QObject
{
    Q_OBJECT
public:
    DemoWebcam(device::Scheduler &scheduler, ScriptedParticipant &participant, QObject *parent = nullptr);
    ~DemoWebcam() override;

    // "vidConf<id>_mc": the seat of the participant's id in this visit.
    QString seat() const;
    bool isOnAir() const { return m_onAir; }

private:
    void takeSeat();
    void goOnAir();
    void stop();

    device::Scheduler &m_scheduler;
    ScriptedParticipant &m_participant;
    std::unique_ptr<media::TestPictureCamera> m_camera;
    std::unique_ptr<media::VideoEncoder> m_encoder;
    std::unique_ptr<rtmp::Stream> m_stream;
    bool m_onAir = false;
};

} // namespace service
