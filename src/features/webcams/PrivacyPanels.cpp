/*
 * Keeps the camera access panel and the coaching overlay in step with two pieces of state: the
 * prompt's dialog window and the access's panelShown. A change signal from either runs one
 * reconciling step, which closes what is no longer wanted and opens what is missing. The hosts
 * hold no answer of their own; they read and forward through guarded pointers, so a host that
 * outlives its device object reads false and its buttons do nothing.
 */
#include "features/webcams/PrivacyPanels.h"

#include "controls/PopUpLayer.h"
#include "features/devices/CameraAccess.h"

using namespace Qt::StringLiterals;

namespace webcams {

CameraAccessPanel::CameraAccessPanel(devices::CameraAccess &access, QObject *parent)
    : QObject(parent), m_access(&access)
{
    QObject::connect(&access, &devices::CameraAccess::rememberChanged, this, &CameraAccessPanel::rememberChanged);
    QObject::connect(&access, &devices::CameraAccess::mutedChanged, this, &CameraAccessPanel::allowedChanged);
}

bool CameraAccessPanel::remember() const { return m_access && m_access->remember(); }

void CameraAccessPanel::setRemember(bool remember)
{
    if (m_access)
        m_access->setRemember(remember);
}

// The device reports muted, so the value is inverted; with the access gone it reads as not
// allowed.
bool CameraAccessPanel::allowed() const { return m_access && !m_access->muted(); }

// An answer closes the panel, as the participant has nothing more to do in it.
void CameraAccessPanel::allow()
{
    if (!m_access)
        return;
    m_access->allow();
    // Comes last, because once panelShown turns false, sync closes this very host.
    m_access->closePanel();
}

void CameraAccessPanel::deny()
{
    if (!m_access)
        return;
    m_access->deny();
    m_access->closePanel();
}

void CameraAccessPanel::close()
{
    if (m_access)
        m_access->closePanel();
}

AllowDenyOverlay::AllowDenyOverlay(devices::DisplayAllowDenyFullScreen &overlay, devices::CameraAccess &access,
                                   QObject *parent)
    : QObject(parent), m_overlay(&overlay), m_access(&access)
{
    QObject::connect(
        &overlay, &devices::DisplayAllowDenyFullScreen::stateChanged, this, &AllowDenyOverlay::stateChanged);
    QObject::connect(&access, &devices::CameraAccess::panelShownChanged, this, &AllowDenyOverlay::panelShownChanged);
}

bool AllowDenyOverlay::allowed() const
{
    return m_overlay && m_overlay->state() == devices::DisplayAllowDenyFullScreen::State::Allowed;
}

bool AllowDenyOverlay::panelShown() const { return m_access && m_access->panelShown(); }

void AllowDenyOverlay::close()
{
    if (m_overlay)
        m_overlay->close();
}

void AllowDenyOverlay::showPanelAgain()
{
    if (m_overlay)
        m_overlay->showPanelAgain();
}

void AllowDenyOverlay::pointerEntered()
{
    if (m_overlay)
        m_overlay->pointerEntered();
}

PrivacyPanels::PrivacyPanels(controls::PopUpLayer &layer, devices::CameraAccess &access, QObject *parent)
    : QObject(parent), m_layer(&layer), m_access(&access)
{
    auto *prompt = devices::PrivacyPermissionsModalManager::getInstance();
    connect(prompt, &devices::PrivacyPermissionsModalManager::dialogWindowChanged, this, &PrivacyPanels::sync);
    connect(&access, &devices::CameraAccess::panelShownChanged, this, &PrivacyPanels::sync);
    // The signals report only later changes, so a prompt or panel already active before the
    // connections is picked up here.
    sync();
}

PrivacyPanels::~PrivacyPanels()
{
    // Either pointer may have turned null by now: the layer can be destroyed first, and a host can
    // be deleted before this object.
    if (m_layer && m_panel)
        m_layer->close(m_panel);
    if (m_layer && m_overlay)
        m_layer->close(m_overlay);
}

void PrivacyPanels::sync()
{
    if (!m_layer || !m_access)
        return;
    devices::DisplayAllowDenyFullScreen *wanted =
        devices::PrivacyPermissionsModalManager::getInstance()->dialogWindow();
    if (m_overlay && !wanted) {
        m_layer->close(m_overlay);
        m_overlay = nullptr;
    }
    if (wanted && !m_overlay) {
        // The overlay lies under the panel: a panel shown already is put back on top.
        if (m_panel) {
            // Only taken off here. With a panel up and a prompt arriving, the order is: panel
            // closed, overlay opened, then a fresh panel opened by the last step, since panelShown
            // still holds.
            m_layer->close(m_panel);
            m_panel = nullptr;
        }
        auto overlay = std::make_unique<AllowDenyOverlay>(*wanted, *m_access);
        // Taken before the move, which leaves the unique_ptr empty; ownership passes on with open,
        // and only this guarded pointer stays behind.
        m_overlay = overlay.get();
        m_layer->open(std::move(overlay), QUrl(kOverlaySkin.toString()));
    }
    if (m_panel && !m_access->panelShown()) {
        m_layer->close(m_panel);
        m_panel = nullptr;
    }
    if (m_access->panelShown() && !m_panel) {
        auto panel = std::make_unique<CameraAccessPanel>(*m_access);
        m_panel = panel.get();
        // The overlay blocks the screen already; the panel adds no scrim of its own.
        m_layer->open(std::move(panel), QUrl(kPanelSkin.toString()), false);
    }
}

} // namespace webcams
