#pragma once

// The webcam strip: one tile per seat that broadcasts, in seat order, made
// from the server's start and stop messages and rebuilt from the list of
// seats on air whenever the meeting connects. It also runs the participant's
// own webcam from the control bar's button: the no-webcam notice or the
// preview, then the own tile that asks the server to publish, then the own
// tile on air. The stage creates it and places its skin; the tiles are a list
// model, and their places come from the layout of the strip's size.

#include "features/webcams/WebcamLayouts.h"
#include "platform/amf/Value.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace rtmp {
class Connection;
}
namespace session {
class BusEvent;
}

namespace webcams {

class MultiCameraSelector;
class ParticipantDisplay;
class PrivacyPanels;
class VideoPreviewer;

class VideoContainer : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the strip")
    Q_PROPERTY(SizeState sizeState READ sizeState WRITE setSizeState NOTIFY sizeStateChanged)
    Q_PROPERTY(bool isMaxBroadcasters READ isMaxBroadcasters NOTIFY isMaxBroadcastersChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(QUrl skin READ skin CONSTANT)
    Q_PROPERTY(QList<QObject *> vidContainer READ vidContainer NOTIFY countChanged)
    // The tile group's layout, set a frame after each entry into a size state; null before.
    Q_PROPERTY(webcams::WebcamLayoutBase *layout READ layout NOTIFY layoutChanged)
    // The open audio set-up dialog, which the poll window brings to the front.
    Q_PROPERTY(QObject *talkPreviewer READ talkPreviewer)

public:
    enum Role { TileRole = Qt::UserRole + 1, SeatRole };
    enum class SizeState { NormalSize, SmallSize };
    Q_ENUM(SizeState)

    static constexpr int maxVideosShowing = 6;
    static constexpr int numOfVideosBeforeBandwidthReduction = 7;

    explicit VideoContainer(QObject *parent = nullptr);
    ~VideoContainer() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Where the tile of `row` goes in a tile group of that size; empty while no layout is set.
    Q_INVOKABLE QRectF tileRect(int row, double width, double height) const;

    static QUrl skin();
    // The tiles in display order.
    QList<QObject *> vidContainer() const;

    Q_INVOKABLE void stopWebcam();
    void loadConferencingState(bool clear = false);
    Q_INVOKABLE int getNumberOfVideosShowing() const { return int(m_tiles.size()); }
    bool canPublish() const { return getNumberOfVideosShowing() < maxVideosShowing; }
    bool isBroadcasting() const;
    bool isMaxBroadcasters() const { return m_isMaxBroadcasters; }
    // The own tile, from the press of start until the own webcam stops; null otherwise.
    ParticipantDisplay *myBroadcastingSeat() const;
    ParticipantDisplay *tileAt(int row) const;
    // The open preview dialog, or null.
    VideoPreviewer *videoPreviewer() const;
    // The device selection dialog while it is open, or null; `fromVideoPreview`
    // says whether the preview asked for it.
    MultiCameraSelector *displayCameraSelector(bool fromVideoPreview = false);
    void removeCameraSelector();
    MultiCameraSelector *camSelect() const;
    // The audio set-up dialog, while it is held.
    QObject *talkPreviewer() const { return m_talkPreviewer; }
    QString ownSeat() const;

    SizeState sizeState() const { return m_sizeState; }
    void setSizeState(SizeState state);
    WebcamLayoutBase *layout() const { return m_layout.get(); }

Q_SIGNALS:
    void sizeStateChanged();
    void layoutChanged();
    void isMaxBroadcastersChanged();
    void countChanged();
    // The participant asked for the own webcam but has no camera.
    void noWebcamNotice();

private:
    void enterSizeState(SizeState state);
    void setLayoutOf(SizeState state);
    void onStartPublish(const amf::Value &record);
    void onStopPublish(const QString &seat);
    void onRecordedVideoPlaying(const amf::Value &record);
    void onPublishFailed(const session::BusEvent &event);
    void onBroadcastButton();
    void showWebcamPreviewer();
    void onPreviewStart();
    void removeVideoPreviewer();
    void showMicPreviewer();
    void removeTalkPreviewer();
    void listenForDialogs();
    void addToContainer(std::unique_ptr<ParticipantDisplay> tile);
    void removeAll();
    void meetingEnded();
    void updateMaxBroadcasters();
    int rowOfSeat(const QString &seat) const;
    rtmp::Connection *connection() const;
    std::unique_ptr<ParticipantDisplay> makeTile() const;

    std::vector<std::unique_ptr<ParticipantDisplay>> m_tiles;
    std::unique_ptr<ParticipantDisplay> m_ownWaiting; // the own tile before it is on air
    QPointer<ParticipantDisplay> m_own;
    SizeState m_sizeState = SizeState::NormalSize;
    std::unique_ptr<WebcamLayoutBase> m_layout;
    bool m_isMaxBroadcasters = false;
    bool m_isVideoPreviewerBeingShown = false;
    QPointer<VideoPreviewer> m_videoPreviewer;
    std::unique_ptr<VideoPreviewer> m_heldPreviewer; // while no pop-up layer shows it
    bool m_ended = false;
    QPointer<MultiCameraSelector> m_camSelect;
    QPointer<QObject> m_talkPreviewer;
    bool m_isTalkPreviewerBeingShown = false;
    std::unique_ptr<PrivacyPanels> m_privacyPanels;
};

} // namespace webcams
