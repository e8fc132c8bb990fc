/*
 * Drives the webcam preparation dialog by holding the state its skin shows and turning the
 * participant's gestures into events on the session's message bus. The constructor subscribes to
 * the bus and sets up the preview tile; creationComplete then runs the access check and picks the
 * first camera row and connection type. A camera choice goes through the shared camera manager
 * before the preview tile reconnects. Start and close only raise events, so whoever listens does
 * the publishing and removes the dialog.
 */
#include "features/webcams/VideoPreviewer.h"

#include "features/devices/PrivacyPermissionsModalManager.h"
#include "features/devices/WebcamManager.h"
#include "features/webcams/NoWebcamFoundModal.h"
#include "features/webcams/ParticipantDisplay.h"
#include "session/MeetingEvent.h"
#include "session/MessageTarget.h"
#include "session/PL_ModelLocator.h"

using namespace Qt::StringLiterals;
using session::BusEvent;
using session::MeetingEvent;

namespace webcams {

namespace {

session::PL_ModelLocator *model() { return session::PL_ModelLocator::getInstance(); }

devices::WebcamManager *cameras() { return devices::WebcamManager::getInstance(); }

// Without a model the event is dropped silently, so callers need no check of their own.
void raise(QStringView type, const amf::Value &data = amf::Value::null())
{
    if (auto *m = model())
        m->messageTarget()->dispatchEvent(MeetingEvent(type, false, false, data));
}

} // namespace

VideoPreviewer::VideoPreviewer(QObject *parent)
    : PL_ModalDialogPanel(kTitle.toString(), parent), m_preview(std::make_unique<ParticipantDisplay>())
{
    // Without a model the dialog gets no listeners and its preview tile is never set up.
    auto *m = model();
    if (!m)
        return;
    session::MessageTarget &bus = *m->messageTarget();
    bus.listen(MeetingEvent::ON_PRIVACY_ALLOW, this, [this](const BusEvent &) {
        setAccessState(AccessState::CameraMicrophoneAccessIsAllowed);
    });
    bus.listen(MeetingEvent::ON_PRIVACY_DENY, this, [this](const BusEvent &) {
        setAccessState(AccessState::CameraMicrophoneAccessIsDenied);
    });
    // Nothing here turns the button on again, so after a failed publish a new dialog is needed to
    // start.
    bus.listen(MeetingEvent::ON_VIDEO_CONFERENCE_PUBLISH_FAILED, this, [this](const BusEvent &) {
        if (!m_startEnabled)
            return;
        m_startEnabled = false;
        Q_EMIT startEnabledChanged();
    });
    // Connected before setUp below, so a report that the tile makes during its set-up is not lost.
    QObject::connect(m_preview.get(), &ParticipantDisplay::noWebcamFound, this, [] {
        const auto *model = session::PL_ModelLocator::getInstance();
        NoWebcamFoundModal::showModal(model && (model->isBroadcastingAudio() || model->isBroadcastingVideo()));
    });
    // The preview tile, as it is created.
    m_preview->setViewState(ParticipantDisplay::ViewState::Preview);
    if (cameras())
        cameras()->isWebcamAvailable();
    // The text is set only here, which keeps the CONSTANT promise of cameraPreviewText.
    if (m->NO_CAMS_FOUND())
        m_cameraPreviewText = kNoWebcam.toString();
    m_preview->setUp();
}

// Defined here because the header only forward-declares ParticipantDisplay, and the unique_ptr
// needs the complete type to delete it.
VideoPreviewer::~VideoPreviewer() = default;

QUrl VideoPreviewer::skin() const { return QUrl(u"qrc:/Velmora/Webcams/VideoPreviewerSkin.qml"_s); }

void VideoPreviewer::creationComplete()
{
    // A shown prompt counts as denied until ON_PRIVACY_ALLOW arrives on the bus; without a prompt,
    // access counts as allowed at once.
    const bool prompted =
        devices::PrivacyPermissionsModalManager::getInstance()->showPermissionDialogUsingSecurityPanel();
    setAccessState(prompted ? AccessState::CameraMicrophoneAccessIsDenied
                            : AccessState::CameraMicrophoneAccessIsAllowed);

    if (auto *manager = cameras()) {
        manager->getCameraNames();
        const int count = manager->numberOfWebcams();
        const int remembered = manager->userSelectedWebcamIndex();
        devices::WebcamNames *names = manager->webcamNamesArrayCollection();
        int row = -1;
        if (count == 1) {
            // A single camera needs no remembered choice; with several, the remembered one goes
            // first and the manager's current camera, matched by name, is the fallback.
            row = 0;
        } else if (count > 1) {
            // Rows and cameras differ where names are hidden: the row of the camera, not its index.
            if (remembered != -1 && remembered < count)
                row = names->rowOfCamera(remembered);
            if (row < 0 && manager->webcam())
                row = int(names->visibleNames().indexOf(manager->webcam()->name()));
        }
        // A row past the list or without a camera behind it becomes -1, meaning no selection.
        if (row >= names->rowCount() || names->cameraIndexAt(row) < 0)
            row = -1;
        // Only the shown row changes; unlike selectWebcam, this neither announces a camera nor
        // reconnects the preview.
        m_webcamRow = row;
        Q_EMIT webcamIndexChanged();
    }

    // Only the labels are lowered, so the model's value must be lower case to match: "high" gives
    // index 2, while an empty or unknown value leaves the default 1, "Medium".
    const QString type = model() ? model()->CONNECTION_TYPE() : QString();
    const QStringList types = connectionTypes();
    int index = bandwidthSelectionCBSelectedIndexDefault;
    for (int i = 0; i < types.size(); ++i) {
        if (types.at(i).toLower() == type) {
            index = i;
            break;
        }
    }
    setConnectionTypeIndex(index);
}

QString VideoPreviewer::startLabel() const
{
    return m_access == AccessState::CameraMicrophoneAccessIsAllowed ? u"I'm ready! Broadcast my webcam!"_s
                                                                    : u"Allow Camera Access"_s;
}

devices::WebcamNames *VideoPreviewer::webcamList() const
{
    return cameras() ? cameras()->webcamNamesArrayCollection() : nullptr;
}

QStringList VideoPreviewer::connectionTypes() const { return {u"Low"_s, u"Medium"_s, u"High"_s}; }

void VideoPreviewer::setConnectionTypeIndex(int index)
{
    // Refusing values out of range keeps m_connectionType a valid index for the lookup in
    // pressStart.
    if (index < 0 || index >= connectionTypes().size() || index == m_connectionType)
        return;
    m_connectionType = index;
    Q_EMIT connectionTypeIndexChanged();
}

void VideoPreviewer::setAccessState(AccessState state)
{
    if (m_access == state)
        return;
    m_access = state;
    Q_EMIT accessStateChanged();
}

// The order matters: the manager holds the new index before listeners hear of it and before the
// preview connects. `announced` is the event's payload, a number from the list and a string from
// the front and back buttons.
void VideoPreviewer::chooseCamera(const QString &index, const amf::Value &announced)
{
    if (!cameras())
        return;
    cameras()->setWebcamIndex(index);
    raise(MeetingEvent::ON_USER_SELECTED_CAMERA, announced);
    m_preview->connectLocalCamera();
}

void VideoPreviewer::selectWebcam(int row)
{
    const devices::WebcamNames *names = webcamList();
    // Rows count visible names only, so if camera 0 is hidden, row 0 can stand for camera 1, and 1
    // is what gets stored and announced.
    const int camera = names ? names->cameraIndexAt(row) : -1;
    if (row < 0 || camera < 0)
        return;
    m_webcamRow = row;
    Q_EMIT webcamIndexChanged();
    chooseCamera(QString::number(camera), amf::Value(double(camera)));
}

// Front and back use the fixed indexes 1 and 0, past the name list, and leave the selected row as
// it was.
void VideoPreviewer::pressFrontCamera() { chooseCamera(u"1"_s, amf::Value(u"1"_s)); }

void VideoPreviewer::pressBackCamera() { chooseCamera(u"0"_s, amf::Value(u"0"_s)); }

void VideoPreviewer::pressStart()
{
    if (!m_startEnabled)
        return;
    // While access is denied the button asks for permission instead of broadcasting; the state
    // changes only through the privacy events, so another press is needed afterwards.
    if (m_access == AccessState::CameraMicrophoneAccessIsDenied) {
        devices::PrivacyPermissionsModalManager::getInstance()->showPermissionDialogUsingSecurityPanel();
        return;
    }
    // The connection type goes out first, so it is known before the start is handled. The start
    // event comes last because the strip removes this dialog in response.
    raise(MeetingEvent::BANDWITH_SETTING, amf::Value(connectionTypes().at(m_connectionType)));
    raise(MeetingEvent::ON_VIDEO_PREVIEW_START_BROADCASTING);
}

void VideoPreviewer::pressClose() { raise(MeetingEvent::ON_VIDEO_PREVIEW_CANCEL); }

} // namespace webcams
