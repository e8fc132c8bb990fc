/*
 * Holds the participant's camera answer, which allow and deny both pass to answer: it stores the
 * answer if it is to be remembered, updates the muted state and then reports the status code.
 */
#include "features/devices/CameraAccess.h"

#include "platform/device/LocalStore.h"

namespace devices {

CameraAccess::CameraAccess(QObject *parent) : QObject(parent) {}

void CameraAccess::load(std::shared_ptr<device::LocalStore> store)
{
    m_store = std::move(store);
    if (m_store && m_store->value(kStoreKey.toString()).toBool() && !m_allowed) {
        m_allowed = true;
        Q_EMIT mutedChanged();
    }
}

void CameraAccess::setRemember(bool remember)
{
    if (m_remember == remember)
        return;
    m_remember = remember;
    Q_EMIT rememberChanged();
}

void CameraAccess::showPanel() { setPanelShown(true); }

void CameraAccess::allow() { answer(true); }

void CameraAccess::deny() { answer(false); }

void CameraAccess::closePanel() { setPanelShown(false); }

void CameraAccess::answer(bool allowed)
{
    // Without remember the store is left untouched, so an answer stored earlier still counts at
    // the next load.
    if (m_remember && m_store) {
        m_store->setValue(kStoreKey.toString(), allowed ? amf::Value(true) : amf::Value());
        m_store->flush();
    }
    // The status goes out even for a repeated answer, mutedChanged only on a real change.
    const bool changed = allowed != m_allowed;
    m_allowed = allowed;
    if (changed)
        Q_EMIT mutedChanged();
    Q_EMIT status((allowed ? kUnmuted : kMuted).toString());
}

void CameraAccess::setPanelShown(bool shown)
{
    if (m_panelShown == shown)
        return;
    m_panelShown = shown;
    Q_EMIT panelShownChanged();
}

} // namespace devices
