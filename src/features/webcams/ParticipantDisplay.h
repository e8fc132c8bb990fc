#pragma once

// One webcam tile: the view of one seat, a participant's webcam broadcast. The
// own tile publishes the local camera on the seat's stream; every other tile
// plays that stream. The tile talks to the seat's server component, follows
// the seat's shared object, and sizes itself by whether content is shown,
// lowering the own camera's bandwidth meanwhile. It publishes pictures only:
// the participant is heard through the phone bridge.

#include "platform/amf/Value.h"
#include "platform/composition/MediaContainer.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QVideoSink>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace rtmp {
class Connection;
class SharedObject;
class Stream;
} // namespace rtmp
namespace media {
class VideoDecoder;
}
namespace devices {
class LocalCamera;
}
namespace session {
class BusEvent;
} // namespace session

namespace webcams {

class CameraPublisher;

class ParticipantDisplay : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the strip")
    Q_PROPERTY(QString seat READ seat NOTIFY seatChanged)
    Q_PROPERTY(QString userName READ userName NOTIFY seatChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY seatChanged)
    Q_PROPERTY(bool self READ self NOTIFY seatChanged)
    Q_PROPERTY(QString currentMode READ currentMode NOTIFY currentModeChanged)
    Q_PROPERTY(ViewState viewState READ viewState NOTIFY viewStateChanged)
    Q_PROPERTY(bool small READ isSmall NOTIFY viewStateChanged)
    Q_PROPERTY(bool receiveVideo READ receiveVideo WRITE setReceiveVideo NOTIFY receiveVideoChanged)
    Q_PROPERTY(bool isReceivingVideo READ isReceivingVideo NOTIFY isReceivingVideoChange)
    Q_PROPERTY(bool pictureShown READ pictureShown NOTIFY pictureShownChanged)
    Q_PROPERTY(QSize pictureSize READ pictureSize NOTIFY pictureSizeChanged)
    Q_PROPERTY(QVideoSink *videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)
    Q_PROPERTY(int myCountValue READ myCountValue WRITE setMyCountValue NOTIFY myCountValueChanged)
    Q_PROPERTY(QString startStopToolTip READ startStopToolTip CONSTANT)

public:
    static constexpr QStringView MODE_PREVIEW = u"Preview";
    static constexpr QStringView MODE_BROADCASTING = u"Broadcasting";
    static constexpr QStringView MODE_RECEIVING = u"Receiving";
    static constexpr QStringView kFullMessage = u"Only 6 people can share their mic and webcam at once.";
    static constexpr QStringView kFullTitle = u"Sorry, you can't broadcast right now";
    static constexpr QStringView kFailedTitle = u"Sorry, your broadcast could not be started";
    static constexpr QStringView kStoppedTitle = u"BROADCASTING HAS STOPPED";

    enum class ViewState { Preview, Broadcasting, Receiving, BroadcastingSmall, ReceivingSmall };
    Q_ENUM(ViewState)

    explicit ParticipantDisplay(QObject *parent = nullptr);
    ~ParticipantDisplay() override;

    // Binds the tile to a seat. The seat's calls go over the model's
    // connection; without `connection` the tile has no stream or seat object.
    void connect(rtmp::Connection *connection, const QString &seat, const QString &name, bool isSelf);
    void startWebcam();
    void stopWebcam();
    // `record` is the publisher record that announced the seat.
    void startReceive(const amf::Value &record);
    void stopReceive();
    // In playback: the tile of a recorded seat, from its publisher record. It shows the
    // seat's recorded webcam track, which the playback composition registered under the seat.
    void setRecordedSeatName(const amf::Value &record);
    composition::MediaContainer *recordedContainer() const { return m_recordedContainer; }
    void setSharedObjectIsVideoPlaying(bool on);
    void setSharedObjectIsAudioPlaying(bool on);

    // The preview of the own camera, for the preview dialogs.
    void connectLocalCamera();
    void disconnectLocal();

    // The strip calls these when the tile reaches the screen and when it leaves.
    void setUp();
    void tearDown();

    void setCurrentMode(QStringView mode);
    void setViewState(ViewState state);

    QString seat() const { return m_seat; }
    QString serverSeat() const { return m_seat; }
    QString userName() const { return m_userName; }
    QString displayName() const { return displayNameOf(m_userName); }
    bool self() const { return m_self; }
    QString currentMode() const { return m_mode; }
    ViewState viewState() const { return m_viewState; }
    bool isSmall() const;
    double seatPosition() const { return m_seatPosition; }
    void setSeatPosition(double position) { m_seatPosition = position; }
    QString publishCodecPrefix() const { return m_publishCodecPrefix; }
    bool receiveVideo() const { return !m_self && m_receiveVideo; }
    void setReceiveVideo(bool on);
    bool isReceivingVideo() const;
    bool pictureShown() const { return m_pictureShown; }
    QVideoSink *videoSink() const { return m_sink; }
    // The size of the last picture the seat's stream showed; empty before the first.
    QSize pictureSize() const;
    void setVideoSink(QVideoSink *sink);
    int myCountValue() const { return m_count; }
    void setMyCountValue(int count);
    QString startStopToolTip() const;
    rtmp::Stream *stream() const { return m_stream.get(); }
    bool isPublishing() const { return m_publisher != nullptr; }

    // The part of a name before " from " (any letter case), else the whole name.
    static QString displayNameOf(const QString &name);

    void dispatchFailedToStart();
    void onMicActivity(const amf::Value &) {}

Q_SIGNALS:
    void seatChanged();
    void currentModeChanged();
    void viewStateChanged();
    void receiveVideoChanged();
    void isReceivingVideoChange();
    void pictureShownChanged();
    void videoSinkChanged();
    void pictureSizeChanged();
    void myCountValueChanged();
    // The own camera is missing: the no-webcam notice should show.
    void noWebcamFound();

private:
    void checkSize();
    void onSeatChanges();
    void onStreamStatus(const amf::Value &info);
    void onFullScreen();
    void onRecordedVideoPlaying(const amf::Value &record);
    void onBandwidthSetting();
    void onBroadcastVideoPause();
    void onBroadcastVideoUnPause();
    void onBroadcastAudioVol(const session::BusEvent &event);
    void listenByMode(bool on);
    void closeStream();
    void publishCamera();
    void showCameraPicture(bool on);
    void switchCamera(devices::LocalCamera *from, devices::LocalCamera *to);
    void attachRecordedPicture();
    void setPictureShown(bool shown);
    void dispatch(QStringView type, const amf::Value &data = amf::Value::null(), QObject *target = nullptr);
    void seatCall(const QString &name, amf::Elements args, bool withHandlers = false);

    QString m_seat;
    QString m_userName;
    bool m_self = false;
    QString m_mode = MODE_PREVIEW.toString();
    ViewState m_viewState = ViewState::Preview;
    double m_seatPosition = 0;
    QString m_publishCodecPrefix;
    bool m_receiveVideo = true;
    bool m_pictureShown = true;
    bool m_setUp = false;
    bool m_recorded = false; // a seat of the recording played back
    QString m_modeAtSetUp;
    int m_count = 0;

    QPointer<rtmp::Connection> m_connection;
    std::unique_ptr<rtmp::Stream> m_stream;
    std::unique_ptr<rtmp::SharedObject> m_seatObject;
    std::unique_ptr<media::VideoDecoder> m_decoder;
    std::unique_ptr<CameraPublisher> m_publisher;
    QPointer<QVideoSink> m_sink;
    QPointer<devices::LocalCamera> m_camera;                   // the own camera while the tile shows it
    QPointer<composition::MediaContainer> m_recordedContainer; // the playback composition's
};

} // namespace webcams
