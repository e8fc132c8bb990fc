// The strip's pop-ups beside the webcam preview: the audio set-up dialog,
// which any view asks for through the bus, and the device selection dialog,
// which arrives by name only.

#include "controls/PopUpLayer.h"
#include "features/audio/TalkPreviewer.h"
#include "features/devices/WebcamManager.h"
#include "features/participants/MuteActions.h"
#include "features/webcams/Logging.h"
#include "features/webcams/MultiCameraSelector.h"
#include "features/webcams/ParticipantDisplay.h"
#include "features/webcams/VideoContainer.h"
#include "session/MeetingEvent.h"
#include "session/MessageTarget.h"
#include "session/PL_ModelLocator.h"
#include "session/User.h"

using namespace Qt::StringLiterals;
using session::BusEvent;
using session::MeetingEvent;

namespace webcams {

namespace {

session::PL_ModelLocator *model() { return session::PL_ModelLocator::getInstance(); }

} // namespace

void VideoContainer::listenForDialogs()
{
    session::MessageTarget &bus = *model()->messageTarget();
    bus.listen(MeetingEvent::ON_BUTTON_BROADCAST_MIC, this, [](const BusEvent &) {
        if (session::User *user = model()->currentUser()) {
            participants::MuteActions::toggleMute(*user);
            participants::MuteActions::setCurrentUserMicOrPhoneState(*user, true);
        }
    });
    bus.listen(MeetingEvent::ON_BUTTON_BROADCAST_MIC_NO_STOP, this, [this](const BusEvent &) { showMicPreviewer(); });
    bus.listen(
        MeetingEvent::ON_BUTTON_BROADCAST_MIC_PHONE_ONLY, this, [this](const BusEvent &) { showMicPreviewer(); });
    bus.listen(MeetingEvent::ON_VIDEO_PREVIEW_SHOW_ACCESS_SETTINGS, this, [](const BusEvent &) {
        if (auto *cameras = devices::WebcamManager::getInstance())
            cameras->access().showPanel();
    });
    bus.listen(MeetingEvent::ON_TALK_PREVIEW_START_BROADCASTING, this, [this](const BusEvent &event) {
        const amf::Value hide = event.eventData()[u"hideTalkPreviewer"];
        if (!(hide.isBool() && !hide.toBool()))
            removeTalkPreviewer();
        if (QObject *bridge = model()->conferenceCallManager())
            QMetaObject::invokeMethod(bridge, "useMicrophone");
    });
    bus.listen(MeetingEvent::ON_TALK_PREVIEW_CANCEL, this, [this](const BusEvent &) { removeTalkPreviewer(); });
    bus.listen(MeetingEvent::ON_BROADCAST_SETTINGS, this, [this](const BusEvent &) {
        if (m_isVideoPreviewerBeingShown)
            removeVideoPreviewer();
        displayCameraSelector(true);
    });
}

void VideoContainer::showMicPreviewer()
{
    // The dialog centres itself, follows the view's size, closes at the
    // meeting's end and never shows in the recorder instance.
    if (!m_talkPreviewer) {
        // With no microphone on this client the dialog's preview has nothing to connect.
        m_talkPreviewer = audio::TalkPreviewer::open();
        m_isTalkPreviewerBeingShown = m_talkPreviewer != nullptr;
    }
    // A second request adds nothing.
}

void VideoContainer::removeTalkPreviewer()
{
    if (auto *dialog = qobject_cast<audio::TalkPreviewer *>(m_talkPreviewer.data()))
        dialog->closeDialogBox();
    m_talkPreviewer = nullptr;
    m_isTalkPreviewerBeingShown = false;
}

MultiCameraSelector *VideoContainer::displayCameraSelector(bool fromVideoPreview)
{
    removeCameraSelector();
    auto *layer = session::PL_ModalDialogPanel::shellLayer();
    if (!layer)
        return nullptr;
    auto dialog = std::make_unique<MultiCameraSelector>(model()->scheduler());
    MultiCameraSelector *selector = dialog.get();
    selector->setIsFromVideoPreview(fromVideoPreview);
    connect(selector, &MultiCameraSelector::onMultiCameraSelectorSave, this, &VideoContainer::removeCameraSelector);
    connect(selector, &MultiCameraSelector::onMultiCameraSelectorClose, this, &VideoContainer::removeCameraSelector);
    // The dialog takes its own pop-up away.
    session::PL_ModalDialogPanel::open(*layer, std::move(dialog));
    m_camSelect = selector;
    qCDebug(lcWebcams) << "displayCameraSelector, from the preview:" << fromVideoPreview;
    return selector;
}

MultiCameraSelector *VideoContainer::camSelect() const { return m_camSelect; }

void VideoContainer::removeCameraSelector()
{
    if (m_camSelect)
        m_camSelect->disconnect(this);
    m_camSelect = nullptr;
}

} // namespace webcams
