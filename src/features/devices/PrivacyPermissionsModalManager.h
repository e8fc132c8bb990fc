#pragma once

// Finds out whether the participant lets the client use the camera and, when
// not, shows the device's privacy panel while a full-window overlay coaches
// the participant. The answer is kept in the model's hasAllowedFlashPrivacy
// and announced on the bus as "onPrivacyAllow" or "onPrivacyDeny".

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace devices {

class CameraAccess;

// The coaching overlay over the whole application, in one of two states.
class DisplayAllowDenyFullScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the permission prompt")
    Q_PROPERTY(State state READ state NOTIFY stateChanged)

public:
    enum class State { NotAllowed, Allowed };
    Q_ENUM(State)

    using QObject::QObject;
    State state() const { return m_state; }
    void setState(State state);

    // The overlay's buttons and the pointer coming back over it.
    Q_INVOKABLE void close();
    Q_INVOKABLE void showPanelAgain();
    Q_INVOKABLE void pointerEntered();

Q_SIGNALS:
    void stateChanged();
    void closeRequested();
    void retryRequested();
    void entered();

private:
    State m_state = State::NotAllowed;
};

class PrivacyPermissionsModalManager : public QObject
{
    Q_OBJECT

public:
    static PrivacyPermissionsModalManager *getInstance();

    bool hasUserClickedAllowOnTheFlashPlayerSettingsPrivacyScreen();
    bool showPermissionDialogUsingSecurityPanel();
    void removeDialog();

    // The overlay shown, or null; the shell places its skin while it is set.
    DisplayAllowDenyFullScreen *dialogWindow() const { return m_dialog.get(); }

Q_SIGNALS:
    // Every removeDialog(), with the access check's answer then.
    void onDisplayAllowDenyFullScreen_Close(bool allowed);
    void dialogWindowChanged();

private:
    explicit PrivacyPermissionsModalManager(QObject *parent = nullptr);
    void statusHandler(const QString &code);
    void onMouseMoveAfterSettingsClose();
    CameraAccess *access() const;

    std::unique_ptr<DisplayAllowDenyFullScreen> m_dialog;
    QPointer<CameraAccess> m_watched;
    bool m_returnHandlerAttached = false;
};

} // namespace devices
