/*
 * Turns the meeting's start and stop messages into a list model of webcam tiles, one per seat, and
 * runs the own broadcast from preview to stop. Stored live state is replayed as the same start
 * messages, so live seats, seats found on joining and recorded seats meet in one handler. The own
 * tile is built off the strip when the preview is confirmed and joins the list once its seat is
 * announced. A tile leaves its row before it is torn down, so views let go of it first. After the
 * meeting's end, start messages are ignored.
 */
#include "features/webcams/VideoContainer.h"

#include "controls/PopUpLayer.h"
#include "features/devices/WebcamManager.h"
#include "features/webcams/Logging.h"
#include "features/webcams/MultiCameraSelector.h"
#include "features/webcams/NoWebcamFoundModal.h"
#include "features/webcams/ParticipantDisplay.h"
#include "features/webcams/PrivacyPanels.h"
#include "features/webcams/VideoPreviewer.h"
#include "platform/rtmp/Connection.h"
#include "session/MeetingEvent.h"
#include "session/MessageTarget.h"
#include "session/PL_ModelLocator.h"
#include "session/PL_NetConnection.h"
#include "session/PL_RootVariableVO.h"
#include "session/ServerCalls.h"

using namespace Qt::StringLiterals;
using session::BusEvent;
using session::EndOfMeetingEvent;
using session::MeetingEvent;

namespace webcams {

namespace {

session::PL_ModelLocator *model() { return session::PL_ModelLocator::getInstance(); }

QString seatOf(const amf::Value &record) { return record[u"seat"].toString(); }

// A position of 0, or none, counts as no position.
double positionOf(const amf::Value &record)
{
    // A missing field can convert to NaN, which compares unequal to 0 and would pass the callers'
    // "has a position" test.
    const double position = record[u"seatPosition"].toNumber();
    return std::isnan(position) ? 0 : position;
}

} // namespace

VideoContainer::VideoContainer(QObject *parent) : QAbstractListModel(parent)
{
    auto *m = model();
    // Without the model there is no bus to listen on, so the container stays an empty list without
    // a layout.
    if (!m)
        return;
    m->setVideoConference(this);
    // The first view state gets its layout like every later one, in playback too.
    enterSizeState(SizeState::NormalSize);
    session::MessageTarget &bus = *m->messageTarget();
    // A new connection may carry different seats, so the strip is emptied before the stored state
    // is replayed.
    bus.listen(MeetingEvent::CONNECT, this, [this](const BusEvent &) { loadConferencingState(true); });
    bus.listen(MeetingEvent::DISCONNECT, this, [this](const BusEvent &) {
        stopWebcam();
        removeAll();
    });
    bus.listen(MeetingEvent::ON_VIDEO_CONFERENCE_PUBLISH_FAILED, this, [this](const BusEvent &event) {
        onPublishFailed(event);
    });
    bus.listen(MeetingEvent::VID_CONF_START_PUBLISH, this, [this](const BusEvent &event) {
        onStartPublish(event.eventData());
    });
    bus.listen(MeetingEvent::VID_CONF_STOP_PUBLISH, this, [this](const BusEvent &event) {
        onStopPublish(seatOf(event.eventData()));
    });
    bus.listen(MeetingEvent::ON_BUTTON_BROADCAST, this, [this](const BusEvent &) { onBroadcastButton(); });
    bus.listen(MeetingEvent::ON_VIDEO_PREVIEW_START_BROADCASTING, this, [this](const BusEvent &) { onPreviewStart(); });
    bus.listen(MeetingEvent::ON_VIDEO_PREVIEW_CANCEL, this, [this](const BusEvent &) { removeVideoPreviewer(); });
    listenForDialogs();
    bus.listen(MeetingEvent::ON_PRIVACY_DENY, this, [this](const BusEvent &) { stopWebcam(); });
    if (m->rootVariableVO()->isRecordingPlayback()) {
        // A seek empties the strip; the replay that follows brings back the seats on at the target.
        bus.listen(MeetingEvent::ON_RECORDING_SEEK, this, [this](const BusEvent &) {
            for (auto &tile : m_tiles)
                tile->stopReceive();
            removeAll();
        });
        bus.listen(MeetingEvent::VID_CONF_VIDEO_PLAYING_CHANGE, this, [this](const BusEvent &event) {
            onRecordedVideoPlaying(event.eventData());
        });
    }
    // However the meeting ends for this participant, the camera goes off.
    for (QStringView end :
         {EndOfMeetingEvent::END_OF_MEETING, EndOfMeetingEvent::KICKED_FROM_MEETING, MeetingEvent::ON_DISCONNECTED})
        bus.listen(end, this, [this](const BusEvent &) { meetingEnded(); });

    if (auto *cameras = devices::WebcamManager::getInstance()) {
        // A remembered answer of the privacy panel holds from the start.
        cameras->access().load(m->plLocalSharedObject());
        if (auto *layer = controls::PopUpLayer::main())
            m_privacyPanels = std::make_unique<PrivacyPanels>(*layer, cameras->access());
    }

    auto *net = qobject_cast<session::PL_NetConnection *>(m->plNetConnection());
    // When the connection was up before this object listened, its CONNECT event has already
    // passed; the state is loaded here instead.
    if (net && net->connected())
        loadConferencingState();
    if (isBroadcasting() && !canPublish())
        stopWebcam();
    updateMaxBroadcasters();
}

// Does nothing when an end-of-meeting event got there first, as m_ended lets the cleanup run only
// once.
VideoContainer::~VideoContainer() { meetingEnded(); }

QUrl VideoContainer::skin() { return QUrl(u"qrc:/Velmora/Webcams/VideoContainerSkin.qml"_s); }

QList<QObject *> VideoContainer::vidContainer() const
{
    QList<QObject *> tiles;
    for (const auto &tile : m_tiles)
        tiles.append(tile.get());
    return tiles;
}

// The model is a flat list, so a valid parent, which is a tile, has no children.
int VideoContainer::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_tiles.size()); }

QVariant VideoContainer::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    ParticipantDisplay *tile = m_tiles[size_t(index.row())].get();
    switch (role) {
    case TileRole:
        return QVariant::fromValue(static_cast<QObject *>(tile));
    case SeatRole:
        return tile->seat();
    default:
        return {};
    }
}

QHash<int, QByteArray> VideoContainer::roleNames() const { return {{TileRole, "tile"}, {SeatRole, "seat"}}; }

ParticipantDisplay *VideoContainer::tileAt(int row) const
{
    return row >= 0 && row < rowCount() ? m_tiles[size_t(row)].get() : nullptr;
}

// The layout places all rows together, so the whole set is computed and one entry picked. The
// result is an empty rectangle for a row out of range, and also until the first layout arrives, a
// frame after construction.
QRectF VideoContainer::tileRect(int row, double width, double height) const
{
    if (!m_layout)
        return {};
    const QList<QRectF> places = m_layout->updateDisplayList(rowCount(), width, height);
    return row >= 0 && row < places.size() ? places[row] : QRectF();
}

void VideoContainer::setSizeState(SizeState state)
{
    if (m_sizeState == state)
        return;
    qCDebug(lcWebcams) << (m_sizeState == SizeState::NormalSize ? "Exiting NormalSize state"
                                                                : "Exiting SmallSize state");
    enterSizeState(state);
}

// Has no check for an unchanged state, unlike setSizeState, which is why the constructor calls it
// directly to get the first layout.
void VideoContainer::enterSizeState(SizeState state)
{
    m_sizeState = state;
    Q_EMIT sizeStateChanged();
    // The strip takes its new size at once; its tiles move to the new layout a
    // frame later, once the stage has settled the strip's height.
    if (auto *m = model())
        m->scheduler().nextFrame(this, [this, state] { setLayoutOf(state); });
}

void VideoContainer::setLayoutOf(SizeState state)
{
    std::unique_ptr<WebcamLayoutBase> layout;
    if (state == SizeState::NormalSize) {
        layout = std::make_unique<WebcamLayoutiPad>();
        layout->setHorizontalGap(10);
        layout->setVerticalGap(25);
    } else {
        layout = std::make_unique<WebcamLayoutSmall>();
        layout->setHorizontalGap(8);
        layout->setVerticalGap(0);
        layout->setVerticalAlign(u"middle"_s);
    }
    connect(layout.get(), &WebcamLayoutBase::invalidated, this, &VideoContainer::layoutChanged);
    // The old layout goes once nothing can read it any more.
    std::unique_ptr<WebcamLayoutBase> old = std::exchange(m_layout, std::move(layout));
    Q_EMIT layoutChanged();
}

// True for sound alone as well, so it can stay true after the own video has stopped.
bool VideoContainer::isBroadcasting() const
{
    const auto *m = model();
    return m && (m->isBroadcastingAudio() || m->isBroadcastingVideo());
}

// Builds the name by which onStartPublish recognises the own tile: it must equal the seat in the
// server's record exactly, or the own broadcast would be handled as somebody else's.
QString VideoContainer::ownSeat() const
{
    const auto *m = model();
    return u"vidConf"_s + amf::Value(m ? m->uniqueUserId() : 0.0).toString() + u"_mc"_s;
}

rtmp::Connection *VideoContainer::connection() const
{
    auto *net = model() ? qobject_cast<session::PL_NetConnection *>(model()->plNetConnection()) : nullptr;
    return net ? &net->rtmpConnection() : nullptr;
}

std::unique_ptr<ParticipantDisplay> VideoContainer::makeTile() const
{
    auto tile = std::make_unique<ParticipantDisplay>();
    // The broadcasting state is read when the signal fires, not when the tile is made, so the
    // notice fits the moment.
    connect(tile.get(), &ParticipantDisplay::noWebcamFound, this, [this] {
        NoWebcamFoundModal::showModal(isBroadcasting());
    });
    return tile;
}

int VideoContainer::rowOfSeat(const QString &seat) const
{
    for (size_t row = 0; row < m_tiles.size(); ++row) {
        if (m_tiles[row]->seat() == seat)
            return int(row);
    }
    return -1;
}

// Replays each stored publisher record as a start event on the bus, so it takes the same path as a
// live one. Without `clear`, seats that already have a tile are skipped by onStartPublish.
void VideoContainer::loadConferencingState(bool clear)
{
    if (clear)
        removeAll();
    auto *slots = model() ? qobject_cast<session::SharedSlots *>(model()->plMainSharedObject()) : nullptr;
    if (!slots)
        return;
    const amf::Value publishing = slots->getProperty(MeetingEvent::VID_CONF_LIVE_STATE);
    for (qsizetype i = 0; i < publishing.size(); ++i)
        model()->messageTarget()->dispatchEvent(
            MeetingEvent(MeetingEvent::VID_CONF_START_PUBLISH, true, false, publishing.at(i)));
}

// Three cases end here: the own tile that waited for this announcement, a recorded seat, and
// another participant's live seat. The record's seat decides between the first and the rest.
void VideoContainer::onStartPublish(const amf::Value &record)
{
    const QString seat = seatOf(record);
    qCDebug(lcWebcams) << "vidConfStartPublish: seat" << seat << "speaker" << record[u"speaker"].toString()
                       << "speakerID" << record[u"speakerID"].debugString();
    if (m_ended || seat.isEmpty())
        return;
    // One seat has one tile: a repeated start message changes nothing.
    if (rowOfSeat(seat) >= 0) {
        qCDebug(lcWebcams) << "the seat" << seat << "already has its tile";
        return;
    }
    const double position = positionOf(record);
    if (m_ownWaiting && m_ownWaiting->seat() == seat) {
        // Set before the start, because a failure during it can reset the flag through
        // onPublishFailed; set afterwards, it would hide that failure from the check below.
        model()->setIsBroadcastingVideo(true);
        // Moved out first, so the own tile no longer counts as waiting while it starts. If it is
        // not added to the strip, it is destroyed at the end of this branch.
        std::unique_ptr<ParticipantDisplay> own = std::move(m_ownWaiting);
        own->startWebcam();
        if (position != 0)
            own->setSeatPosition(position);
        // A start that failed (no camera) leaves the own tile out of the strip.
        if (model()->isBroadcastingVideo())
            addToContainer(std::move(own));
    } else {
        auto tile = makeTile();
        if (position != 0)
            tile->setSeatPosition(position);
        if (model()->rootVariableVO()->isRecordingPlayback()) {
            tile->setRecordedSeatName(record);
        } else {
            tile->connect(connection(), seat, record[u"speaker"].toString(), false);
            tile->startReceive(record);
        }
        addToContainer(std::move(tile));
    }
    updateMaxBroadcasters();
}

void VideoContainer::onRecordedVideoPlaying(const amf::Value &record)
{
    // A recorded seat whose video comes on gets its tile; going off leaves the
    // tile, which follows the command itself.
    const amf::Value v = record[u"v"];
    // Only a real boolean true counts, and only for a seat without a tile; a seat already shown
    // must not trigger CONTENT_ON again.
    if (!(v.isBool() && v.boolValue()) || rowOfSeat(seatOf(record)) >= 0)
        return;
    onStartPublish(record);
    // The stage asks the tiles again whether webcams show.
    model()->messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::CONTENT_ON, false, false));
}

// Inserts by seat position, before the first tile with a greater one. With tiles at 1, 3 and 5, a
// new 4 goes to row 2, and a new 3 also goes to row 2, behind its equal. A tile without a position
// goes to the end, and existing ones at 0 are passed over when a positive position looks for its
// place.
void VideoContainer::addToContainer(std::unique_ptr<ParticipantDisplay> tile)
{
    // Counted before the insertion, so the third tile gets 3 even when its position puts it in an
    // earlier row.
    tile->setMyCountValue(rowCount() + 1);
    size_t row = m_tiles.size();
    if (tile->seatPosition() != 0) {
        for (size_t i = 0; i < m_tiles.size(); ++i) {
            if (m_tiles[i]->seatPosition() > tile->seatPosition()) {
                row = i;
                break;
            }
        }
    }
    ParticipantDisplay *added = tile.get();
    beginInsertRows({}, int(row), int(row));
    m_tiles.insert(m_tiles.begin() + qsizetype(row), std::move(tile));
    endInsertRows();
    // Runs after the insertion is announced, so the views already know the row when the tile sets
    // itself up.
    added->setUp();
    Q_EMIT countChanged();
}

// Takes the seat's tile off the strip. An unknown seat only refreshes the limit, which makes a
// repeated stop message harmless to the list.
void VideoContainer::onStopPublish(const QString &seat)
{
    const int row = rowOfSeat(seat);
    if (row >= 0) {
        ParticipantDisplay *tile = m_tiles[size_t(row)].get();
        tile->stopReceive();
        // Must come before the bandwidth check below, which asks isBroadcasting again: once the
        // own video is off, only an own audio broadcast still gets the setting.
        if (isBroadcasting() && m_own == tile) {
            model()->setIsBroadcastingVideo(false);
            m_own = nullptr;
        }
        beginRemoveRows({}, row, row);
        // Held in a local so that the tile outlives its row: views drop it at endRemoveRows, then
        // it is torn down, and it is deleted at the end of this block.
        std::unique_ptr<ParticipantDisplay> removed = std::move(m_tiles[size_t(row)]);
        m_tiles.erase(m_tiles.begin() + row);
        endRemoveRows();
        removed->tearDown();
        Q_EMIT countChanged();
        // With one picture fewer, the bandwidth setting is announced again, as long as the number
        // still showing is at or above the reduction threshold.
        if (isBroadcasting() && getNumberOfVideosShowing() >= numOfVideosBeforeBandwidthReduction)
            model()->messageTarget()->dispatchEvent(
                MeetingEvent(MeetingEvent::BANDWITH_SETTING, false, false, amf::Value(model()->CONNECTION_TYPE())));
    }
    updateMaxBroadcasters();
}

void VideoContainer::onPublishFailed(const BusEvent &event)
{
    qCInfo(lcWebcams) << "onVideoConferencePublishFailed";
    model()->setIsBroadcastingVideo(false);
    // A failure inside startWebcam finds no row, as the own tile is not in the strip yet;
    // onStartPublish then drops it. An event without a tile as its target only clears the flag.
    if (auto *tile = qobject_cast<ParticipantDisplay *>(event.intendedTarget()))
        onStopPublish(tile->seat());
}

// Ends the own broadcast but leaves the tile in its row; onStopPublish removes it when the stop
// message for the seat arrives.
void VideoContainer::stopWebcam()
{
    auto *m = model();
    if (!m || !m->isBroadcastingVideo() || !m_own)
        return;
    m_own->stopWebcam();
    m_own = nullptr;
}

void VideoContainer::onBroadcastButton()
{
    auto *m = model();
    if (m->isBroadcastingVideo()) {
        stopWebcam();
        return;
    }
    showWebcamPreviewer();
}

void VideoContainer::showWebcamPreviewer()
{
    auto *m = model();
    // Reading the camera brings the model's NO_CAMS_FOUND up to date.
    if (auto *cameras = devices::WebcamManager::getInstance())
        cameras->isWebcamAvailable();
    if (m->NO_CAMS_FOUND()) {
        NoWebcamFoundModal::showModal(isBroadcasting());
        Q_EMIT noWebcamNotice();
        return;
    }
    // An open previewer is kept, so a second press does not build another dialog or connect the
    // camera twice.
    if (!m_videoPreviewer) {
        auto previewer = std::make_unique<VideoPreviewer>();
        m_videoPreviewer = previewer.get();
        previewer->previewParticipantDisplay()->connectLocalCamera();
        // Shown first: the privacy panel it may ask for opens over it.
        if (auto *layer = session::PL_ModalDialogPanel::shellLayer()) {
            session::PL_ModalDialogPanel::open(*layer, std::move(previewer));
        } else {
            // Without a shell layer no dialog takes ownership, so the container holds the
            // previewer and calls its completion step itself.
            m_heldPreviewer = std::move(previewer);
            m_heldPreviewer->creationComplete();
        }
    }
    m_isVideoPreviewerBeingShown = true;
}

ParticipantDisplay *VideoContainer::myBroadcastingSeat() const
{
    // The own tile counts from the press of start, before the server puts it on air.
    return m_own ? m_own.data() : m_ownWaiting.get();
}

VideoPreviewer *VideoContainer::videoPreviewer() const { return m_videoPreviewer; }

void VideoContainer::removeVideoPreviewer()
{
    if (m_videoPreviewer) {
        // The camera is let go while the previewer is still alive; closing or resetting it may
        // destroy the display.
        m_videoPreviewer->previewParticipantDisplay()->disconnectLocal();
        // A held previewer was never opened as a dialog; the reset below deletes it.
        if (!m_heldPreviewer)
            m_videoPreviewer->closeDialogBox();
    }
    m_heldPreviewer.reset();
    m_videoPreviewer = nullptr;
    m_isVideoPreviewerBeingShown = false;
}

void VideoContainer::onPreviewStart()
{
    // Goes first, so that the preview lets go of the camera before the own tile is made.
    removeVideoPreviewer();
    auto *m = model();
    if (m_ended || m->isBroadcastingVideo())
        return;
    auto own = makeTile();
    own->setViewState(ParticipantDisplay::ViewState::Broadcasting);
    own->connect(connection(), ownSeat(), m->rootVariableVO() ? m->rootVariableVO()->screenName() : QString(), true);
    // m_own only points at the tile. Ownership lies with m_ownWaiting until onStartPublish moves
    // the tile into the strip, so m_own stays usable through the handover.
    m_own = own.get();
    m_ownWaiting = std::move(own);
}

// Empties the strip in one model reset. The tiles move to a local list, so they are torn down
// after the views have dropped them and deleted when the function returns.
void VideoContainer::removeAll()
{
    if (m_tiles.empty())
        return;
    beginResetModel();
    std::vector<std::unique_ptr<ParticipantDisplay>> removed = std::move(m_tiles);
    m_tiles.clear();
    endResetModel();
    for (auto &tile : removed)
        tile->tearDown();
    Q_EMIT countChanged();
}

void VideoContainer::meetingEnded()
{
    if (m_ended)
        return;
    // Set before the cleanup, so that an end event raised by one of these steps returns at once
    // and a late start message makes no tile.
    m_ended = true;
    qCInfo(lcWebcams) << "the meeting has ended here: the camera is released";
    // Needs m_own and the broadcasting flag, so it comes before the tiles are destroyed.
    stopWebcam();
    m_ownWaiting.reset();
    for (auto &tile : m_tiles)
        tile->stopReceive();
    removeAll();
    removeVideoPreviewer();
    removeTalkPreviewer();
    m_privacyPanels.reset();
    // The camera is released last, when the tiles and previewers that could use it are gone.
    if (auto *cameras = devices::WebcamManager::getInstance())
        cameras->releaseCamera();
}

// Signals only when the limit is crossed in either direction, not on every start or stop.
void VideoContainer::updateMaxBroadcasters()
{
    const bool full = getNumberOfVideosShowing() >= maxVideosShowing;
    if (full == m_isMaxBroadcasters)
        return;
    m_isMaxBroadcasters = full;
    Q_EMIT isMaxBroadcastersChanged();
}

} // namespace webcams
