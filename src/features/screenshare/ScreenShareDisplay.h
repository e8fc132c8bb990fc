#pragma once

// Shows one shared screen: plays the sharer's stream on the meeting's
// connection into the skin's video surface (in playback, the recorded share
// track's container draws into it), fits the picture to the display
// or shows it at its captured size for panning, and carries the control
// strip. A share that starts or stops always leaves full screen.

#include "features/screenshare/PictureFit.h"
#include "features/screenshare/ScreenSharingDisplayControls.h"
#include "platform/amf/Value.h"
#include "platform/composition/MediaContainer.h"
#include "session/ScreenSharingVO.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QVideoSink>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace media {
class VideoDecoder;
}
namespace rtmp {
class Connection;
class Stream;
} // namespace rtmp
namespace session {
class BusEvent;
class PL_ModelLocator;
} // namespace session

namespace screenshare {

class ScreenShareDisplay : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the viewer display")
    Q_PROPERTY(int zoomDisplayType READ zoomDisplayType NOTIFY zoomDisplayTypeChanged)
    Q_PROPERTY(QString userName READ userName NOTIFY userNameChanged)
    Q_PROPERTY(bool started READ started NOTIFY startedChanged)
    Q_PROPERTY(bool pleaseWaitShown READ pleaseWaitShown NOTIFY pleaseWaitShownChanged)
    Q_PROPERTY(bool opaqueBackground READ opaqueBackground NOTIFY opaqueBackgroundChanged)
    Q_PROPERTY(bool smoothing READ smoothing NOTIFY zoomDisplayTypeChanged)
    Q_PROPERTY(bool actualSize READ actualSize NOTIFY zoomDisplayTypeChanged)
    Q_PROPERTY(bool controlsShown READ controlsShown NOTIFY controlsShownChanged)
    Q_PROPERTY(QRectF pictureRect READ pictureRect NOTIFY placementChanged)
    Q_PROPERTY(QSizeF drawAreaSize READ drawAreaSize NOTIFY placementChanged)
    Q_PROPERTY(QVideoSink *videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)
    Q_PROPERTY(screenshare::ScreenSharingDisplayControls *controls READ controls CONSTANT)
    Q_PROPERTY(bool preview READ preview CONSTANT)
    Q_PROPERTY(bool previewShown READ previewShown NOTIFY previewShownChanged)

public:
    // A viewer plays the sharer's stream; a preview shows the capture driver's camera to its presenter.
    enum class Mode { Viewer, Preview };

    // `connection`: the one to play on; none means the model's meeting connection.
    explicit ScreenShareDisplay(QObject *parent = nullptr, rtmp::Connection *connection = nullptr,
                                Mode mode = Mode::Viewer);
    ~ScreenShareDisplay() override;

    void setViewerStarted(const session::BusEvent &event);
    void stopReceive();
    void onMetaData(const amf::Value &info);
    void connectStream(const QString &userName, bool self);
    // In playback: places the recorded share track that the playback composition registered, once.
    void addMediaElement();
    void setRecordedObjectName(const QString &name);
    composition::MediaContainer *recordedContainer() const { return m_recordedContainer; }
    bool hasRecordedPicture() const;
    // The capture driver's local preview.
    void startPreview();
    void stopPreview();

    int zoomDisplayType() const { return m_zoomDisplayType; }
    QString userName() const { return m_userName; }
    bool started() const { return m_started; }
    bool pleaseWaitShown() const { return m_pleaseWaitShown; }
    bool opaqueBackground() const { return m_opaqueBackground; }
    bool smoothing() const { return m_zoomDisplayType == ScreenSharingZoomDisplayTypes::FIT_TO_SCREEN; }
    bool actualSize() const { return m_zoomDisplayType == ScreenSharingZoomDisplayTypes::ACTUAL_SIZE; }
    bool controlsShown() const { return m_controlsShown; }
    QRectF pictureRect() const { return m_placement.picture; }
    QSizeF drawAreaSize() const { return m_placement.drawArea; }
    const std::optional<session::ScreenSharingVO> &screenSharingVO() const { return m_screenSharingVO; }
    QString streamName() const { return m_streamName; }
    QSizeF sourceSize() const { return m_sourceSize; }
    bool isPlaying() const { return m_stream != nullptr; }
    ScreenSharingDisplayControls *controls() const { return m_controls; }
    bool preview() const { return m_mode == Mode::Preview; }
    bool previewShown() const { return m_previewShown; }

    QVideoSink *videoSink() const { return m_sink; }
    void setVideoSink(QVideoSink *sink);

    // Gestures and geometry from the skin.
    Q_INVOKABLE void setViewSize(double width, double height);
    Q_INVOKABLE void pointerEntered();
    Q_INVOKABLE void pointerExited();
    Q_INVOKABLE void tapped();

Q_SIGNALS:
    void zoomDisplayTypeChanged();
    void userNameChanged();
    void startedChanged();
    void pleaseWaitShownChanged();
    void opaqueBackgroundChanged();
    void controlsShownChanged();
    void placementChanged();
    void videoSinkChanged();
    void previewShownChanged();

private:
    void setZoom(int zoomDisplayType);
    void relayout();
    void sizePicture();
    bool leaveFullScreen();
    void onFullScreenChange(bool fullScreen);
    void setPleaseWait(bool shown);
    void setStarted(bool started);
    void setUserName(const QString &name);
    void setSourceSize(double width, double height, const char *from);
    void setControlsShown(bool shown);
    rtmp::Connection *connection() const;

    session::PL_ModelLocator *m_model;
    QPointer<rtmp::Connection> m_givenConnection;
    QPointer<rtmp::Connection> m_connection;
    ScreenSharingDisplayControls *m_controls; // a child
    std::unique_ptr<rtmp::Stream> m_stream;
    std::unique_ptr<media::VideoDecoder> m_decoder;
    QPointer<QVideoSink> m_sink;
    std::optional<session::ScreenSharingVO> m_screenSharingVO;
    QString m_streamName;
    QString m_userName;
    QSizeF m_sourceSize{0, 0};
    QSizeF m_pictureSize; // of the frames that came, for a source size that is unknown or unusable
    QSizeF m_viewSize;
    PicturePlacement m_placement;
    int m_zoomDisplayType = ScreenSharingZoomDisplayTypes::FIT_TO_SCREEN;
    bool m_started = false;
    bool m_pleaseWaitShown = false;
    bool m_opaqueBackground = false;
    bool m_controlsShown = false;
    bool m_sizingPending = false;
    Mode m_mode = Mode::Viewer;
    bool m_previewShown = false;
    QPointer<QObject> m_previewCamera;
    QPointer<composition::MediaContainer> m_recordedContainer; // the playback composition's
};

} // namespace screenshare
