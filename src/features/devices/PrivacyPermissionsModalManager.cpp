/*
 * Decides whether the camera prompt is needed and drives it from opening to close. If access is
 * not granted, it opens the privacy panel, creates the overlay and listens for the panel's status.
 * An answer updates the model, the bus and the overlay's state, but the overlay stays until
 * removeDialog, which its close button calls, as does the pointer's return once access is granted.
 * Removal also closes the panel and ends the listening.
 */
#include "features/devices/PrivacyPermissionsModalManager.h"

#include "features/devices/CameraAccess.h"
#include "features/devices/WebcamManager.h"
#include "session/MeetingEvent.h"
#include "session/MessageTarget.h"
#include "session/PL_ModelLocator.h"

using namespace Qt::StringLiterals;
using session::MeetingEvent;

namespace devices {

namespace {

session::PL_ModelLocator *model() { return session::PL_ModelLocator::getInstance(); }

void announce(QStringView type)
{
    if (auto *m = model())
        m->messageTarget()->dispatchEvent(MeetingEvent(type));
}

} // namespace

void DisplayAllowDenyFullScreen::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

void DisplayAllowDenyFullScreen::close() { Q_EMIT closeRequested(); }

void DisplayAllowDenyFullScreen::showPanelAgain() { Q_EMIT retryRequested(); }

void DisplayAllowDenyFullScreen::pointerEntered() { Q_EMIT entered(); }

PrivacyPermissionsModalManager::PrivacyPermissionsModalManager(QObject *parent) : QObject(parent) {}

PrivacyPermissionsModalManager *PrivacyPermissionsModalManager::getInstance()
{
    static PrivacyPermissionsModalManager instance;
    return &instance;
}

CameraAccess *PrivacyPermissionsModalManager::access() const
{
    auto *cameras = WebcamManager::getInstance();
    return cameras ? &cameras->access() : nullptr;
}

bool PrivacyPermissionsModalManager::hasUserClickedAllowOnTheFlashPlayerSettingsPrivacyScreen()
{
    auto *m = model();
    if (!m)
        return false;
    // A granted answer kept in the model settles the check without opening a camera; a kept false
    // does not, so the access state is read again.
    if (m->hasAllowedFlashPrivacy())
        return true;
    auto *cameras = WebcamManager::getInstance();
    if (cameras && cameras->isWebcamAvailable()) {
        const bool allowed = !cameras->access().muted();
        m->setHasAllowedFlashPrivacy(allowed);
        return allowed;
    }
    // With no camera there is nothing to permit, so the answer is true, but the model's flag stays
    // false.
    return true;
}

bool PrivacyPermissionsModalManager::showPermissionDialogUsingSecurityPanel()
{
    if (!hasUserClickedAllowOnTheFlashPlayerSettingsPrivacyScreen()) {
        CameraAccess *camera = access();
        // The panel can be shown again while the overlay is up; connecting only when the access
        // object is a new one keeps a status from being handled twice.
        if (camera && m_watched != camera) {
            if (m_watched)
                m_watched->disconnect(this);
            m_watched = camera;
            connect(camera, &CameraAccess::status, this, &PrivacyPermissionsModalManager::statusHandler);
        }
        if (camera)
            camera->showPanel();
        if (!m_dialog) {
            m_dialog = std::make_unique<DisplayAllowDenyFullScreen>();
            connect(m_dialog.get(),
                    &DisplayAllowDenyFullScreen::closeRequested,
                    this,
                    &PrivacyPermissionsModalManager::removeDialog);
            connect(m_dialog.get(), &DisplayAllowDenyFullScreen::retryRequested, this, [this] {
                showPermissionDialogUsingSecurityPanel();
            });
            // Only the pointer's first return after each showing of the panel counts; later
            // entries find the flag cleared.
            connect(m_dialog.get(), &DisplayAllowDenyFullScreen::entered, this, [this] {
                if (m_returnHandlerAttached)
                    onMouseMoveAfterSettingsClose();
            });
            Q_EMIT dialogWindowChanged();
        }
        m_returnHandlerAttached = true;
        return true;
    }
    auto *m = model();
    // Only the case without a camera gets here with the flag still false, since an allowed camera
    // has just set it in the check.
    if (m && !m->hasAllowedFlashPrivacy()) {
        m->setHasAllowedFlashPrivacy(true);
        announce(MeetingEvent::ON_PRIVACY_ALLOW);
    }
    return false;
}

void PrivacyPermissionsModalManager::statusHandler(const QString &code)
{
    // In "Camera.Unmuted" the word is found at position 7; "Camera.Muted" does not contain it,
    // which gives -1.
    const bool granted = code.indexOf(u"Unmuted"_s) > 0;
    if (auto *m = model())
        m->setHasAllowedFlashPrivacy(granted);
    announce(granted ? MeetingEvent::ON_PRIVACY_ALLOW : MeetingEvent::ON_PRIVACY_DENY);
    if (m_dialog)
        m_dialog->setState(granted ? DisplayAllowDenyFullScreen::State::Allowed
                                   : DisplayAllowDenyFullScreen::State::NotAllowed);
}

void PrivacyPermissionsModalManager::onMouseMoveAfterSettingsClose()
{
    m_returnHandlerAttached = false;
    if (hasUserClickedAllowOnTheFlashPlayerSettingsPrivacyScreen())
        removeDialog();
}

void PrivacyPermissionsModalManager::removeDialog()
{
    if (m_dialog) {
        // Deleted later: the overlay may be the one whose button called.
        m_dialog.release()->deleteLater();
        m_returnHandlerAttached = false;
        // dialogWindow() already returns null here, while the overlay object itself lives on until
        // its deferred deletion.
        Q_EMIT dialogWindowChanged();
    }
    if (m_watched) {
        m_watched->disconnect(this);
        m_watched->closePanel();
        m_watched = nullptr;
    }
    Q_EMIT onDisplayAllowDenyFullScreen_Close(hasUserClickedAllowOnTheFlashPlayerSettingsPrivacyScreen());
}

} // namespace devices
