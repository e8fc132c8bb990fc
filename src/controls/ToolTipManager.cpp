/*
 * Keeps at most one host's tip current: hosts report a tip coming up or going, and the previous
 * host is told to hide.
 */
#include "controls/ToolTipManager.h"

#include "controls/TooltipHost.h"

namespace controls {

namespace {
QPointer<ToolTipManager> mainManager;
}

ToolTipManager::ToolTipManager(device::Scheduler &scheduler, QObject *parent) : QObject(parent), m_scheduler(scheduler)
{}

ToolTipManager::~ToolTipManager() = default;

ToolTipManager *ToolTipManager::main() { return mainManager.data(); }

void ToolTipManager::setMain(ToolTipManager *manager) { mainManager = manager; }

void ToolTipManager::tipShown(TooltipHost *host)
{
    if (m_current == host)
        return;
    TooltipHost *previous = m_current.data();
    // Replaced before the old host hides: its hide() calls back tipHidden(), which then finds
    // another host current and clears nothing.
    m_current = host;
    if (previous)
        previous->hide();
}

void ToolTipManager::tipHidden(TooltipHost *host)
{
    if (m_current == host)
        m_current = nullptr;
}

} // namespace controls
