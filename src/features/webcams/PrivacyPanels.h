#pragma once

// Puts the camera's access panel and the permission prompt's coaching overlay
// on the screen while they are asked for: the overlay over the whole window
// and the panel above it, where the participant allows or denies the camera
// and may have the answer remembered. The skins report their buttons to the
// small hosts here, which pass them on to the camera's access and the prompt.

#include "features/devices/PrivacyPermissionsModalManager.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace controls {
class PopUpLayer;
}
namespace devices {
class CameraAccess;
}

namespace webcams {

// The device's own privacy panel: allow, deny, remember.
class CameraAccessPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("shown while the camera's access is asked for")
    Q_PROPERTY(bool remember READ remember WRITE setRemember NOTIFY rememberChanged)
    Q_PROPERTY(bool allowed READ allowed NOTIFY allowedChanged)

public:
    explicit CameraAccessPanel(devices::CameraAccess &access, QObject *parent = nullptr);

    bool remember() const;
    void setRemember(bool remember);
    bool allowed() const;

    Q_INVOKABLE void allow();
    Q_INVOKABLE void deny();
    Q_INVOKABLE void close();

Q_SIGNALS:
    void rememberChanged();
    void allowedChanged();

private:
    QPointer<devices::CameraAccess> m_access;
};

// The coaching overlay of the permission prompt, as its skin sees it.
class AllowDenyOverlay : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("shown by the permission prompt")
    Q_PROPERTY(bool allowed READ allowed NOTIFY stateChanged)
    Q_PROPERTY(bool panelShown READ panelShown NOTIFY panelShownChanged)

public:
    AllowDenyOverlay(devices::DisplayAllowDenyFullScreen &overlay, devices::CameraAccess &access,
                     QObject *parent = nullptr);

    bool allowed() const;
    bool panelShown() const;

    Q_INVOKABLE void close();
    Q_INVOKABLE void showPanelAgain();
    Q_INVOKABLE void pointerEntered();

Q_SIGNALS:
    void stateChanged();
    void panelShownChanged();

private:
    QPointer<devices::DisplayAllowDenyFullScreen> m_overlay;
    QPointer<devices::CameraAccess> m_access;
};

class PrivacyPanels : public QObject
{
    Q_OBJECT

public:
    static constexpr QStringView kPanelSkin = u"qrc:/Velmora/Webcams/CameraAccessPanelSkin.qml";
    static constexpr QStringView kOverlaySkin = u"qrc:/Velmora/Webcams/DisplayAllowDenyFullScreenSkin.qml";

    // Shows them on `layer` for the camera manager's access and the one prompt.
    PrivacyPanels(controls::PopUpLayer &layer, devices::CameraAccess &access, QObject *parent = nullptr);
    ~PrivacyPanels() override;

    CameraAccessPanel *panel() const { return m_panel; }
    AllowDenyOverlay *overlay() const { return m_overlay; }

private:
    void sync();

    QPointer<controls::PopUpLayer> m_layer;
    QPointer<devices::CameraAccess> m_access;
    QPointer<CameraAccessPanel> m_panel;
    QPointer<AllowDenyOverlay> m_overlay;
};

} // namespace webcams
