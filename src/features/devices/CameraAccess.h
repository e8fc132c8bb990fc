#pragma once

// Whether the participant lets the client use the camera: the device's own
// privacy panel (allow, deny, remember). Until access is allowed the camera
// counts as muted and never runs; a remembered answer holds for later runs.
// Each change is reported as a status code, "Camera.Unmuted" when allowed and
// "Camera.Muted" when not.

#include <QObject>

#include <memory>

namespace device {
class LocalStore;
}

namespace devices {

class CameraAccess : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool panelShown READ panelShown NOTIFY panelShownChanged)
    Q_PROPERTY(bool remember READ remember WRITE setRemember NOTIFY rememberChanged)

public:
    static constexpr QStringView kUnmuted = u"Camera.Unmuted";
    static constexpr QStringView kMuted = u"Camera.Muted";
    static constexpr QStringView kStoreKey = u"CAMERA_ACCESS_ALLOWED";

    explicit CameraAccess(QObject *parent = nullptr);

    // Reads a remembered answer from the device's store.
    void load(std::shared_ptr<device::LocalStore> store);

    bool muted() const { return !m_allowed; }
    bool panelShown() const { return m_panelShown; }
    bool remember() const { return m_remember; }
    void setRemember(bool remember);

    void showPanel();
    // The panel's buttons.
    Q_INVOKABLE void allow();
    Q_INVOKABLE void deny();
    Q_INVOKABLE void closePanel();

Q_SIGNALS:
    void status(const QString &code);
    void mutedChanged();
    void panelShownChanged();
    void rememberChanged();

private:
    void answer(bool allowed);
    void setPanelShown(bool shown);

    bool m_allowed = false;
    bool m_panelShown = false;
    bool m_remember = false;
    std::shared_ptr<device::LocalStore> m_store;
};

} // namespace devices
