#pragma once

// Decides when tips come and go for the whole window: one tip at a time, shown
// at once, taken away after a while or when the pointer has left. Tooltip
// hosts ask it; where it has no say of its own, a tip hangs just below the
// pointer. The application makes one and sets it as the main manager.

#include "controls/TooltipHost.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

namespace controls {

class ToolTipManager : public QObject
{
    Q_OBJECT

public:
    static constexpr int kShowDelayMs = 0;
    static constexpr int kHideDelayMs = 10000;
    // Time to move the pointer from a control onto its tip before the tip goes.
    static constexpr int kLeaveGraceMs = 250;
    // Pointer moves this soon after a touch come from the touch.
    static constexpr int kTouchQuietMs = 600;
    // Where a tip goes that its host does not place: this far below the pointer.
    static constexpr qreal kPointerDrop = 22;

    explicit ToolTipManager(device::Scheduler &scheduler, QObject *parent = nullptr);
    ~ToolTipManager() override;

    static ToolTipManager *main();
    static void setMain(ToolTipManager *manager);

    device::Scheduler &scheduler() const { return m_scheduler; }
    static QPointF defaultPosition(QPointF pointer) { return pointer + QPointF(0, kPointerDrop); }

    // A host's tip has come up; the tip of any other host goes.
    void tipShown(TooltipHost *host);
    void tipHidden(TooltipHost *host);
    TooltipHost *current() const { return m_current.data(); }

private:
    device::Scheduler &m_scheduler;
    QPointer<TooltipHost> m_current;
};

} // namespace controls
