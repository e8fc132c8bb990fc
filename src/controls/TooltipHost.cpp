/*
 * Runs one control's tip from hover to removal. pointerHovered() filters out touches and leads,
 * through a zero-delay timer, to show(), which builds the tip and registers it with the main
 * manager; the tip's measured signal then brings place(). Timers on the manager's scheduler cover
 * the wait before hovering counts, the grace after leaving and the longest stay. Without a main
 * manager there are no timers, and tips come and go at once.
 */
#include "controls/TooltipHost.h"

#include "controls/ToolTipManager.h"

namespace controls {

namespace {
// The skin may still be handling the press that took the tip away.
void deleteTipLater(CustomTooltip *tip)
{
    if (tip)
        tip->deleteLater();
}
} // namespace

TooltipHost::TooltipHost(QObject *parent) : QObject(parent), m_tip(nullptr, &deleteTipLater) {}

TooltipHost::~TooltipHost()
{
    if (ToolTipManager *manager = ToolTipManager::main()) {
        manager->tipHidden(this);
        device::cancelTimer(manager->scheduler(), m_hideTimer);
        device::cancelTimer(manager->scheduler(), m_leaveTimer);
        device::cancelTimer(manager->scheduler(), m_hoverTimer);
    }
}

void TooltipHost::setText(const QString &text)
{
    // A tip that is up keeps the text it was made with; the next one takes the new text.
    if (m_text == text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}

void TooltipHost::setDirection(const QString &direction)
{
    if (m_direction == direction)
        return;
    m_direction = direction;
    Q_EMIT directionChanged();
}

void TooltipHost::setOffsetX(qreal x)
{
    if (m_offsets.x == x)
        return;
    // Only stored here: a tip already up moves by the new offset only if it is measured again.
    m_offsets.x = x;
    Q_EMIT offsetsChanged();
}

void TooltipHost::setOffsetY(qreal y)
{
    if (m_offsets.y == y)
        return;
    m_offsets.y = y;
    Q_EMIT offsetsChanged();
}

void TooltipHost::setPlaced(bool placed)
{
    if (m_placed == placed)
        return;
    m_placed = placed;
    Q_EMIT placedChanged();
}

void TooltipHost::setFullForm(bool fullForm)
{
    if (m_fullForm == fullForm)
        return;
    m_fullForm = fullForm;
    Q_EMIT fullFormChanged();
}

void TooltipHost::setPlain(bool plain)
{
    if (m_plain == plain)
        return;
    m_plain = plain;
    Q_EMIT plainChanged();
}

void TooltipHost::show(const QRectF &control, const QPointF &pointer)
{
    // A repeated call while a tip is up also leaves its hide timer running, so it does not prolong
    // the stay.
    if (m_text.isEmpty() || m_tip)
        return;
    // Kept for place(), which needs the control's rectangle once the tip's size is known.
    m_control = control;
    const auto direction = parseTooltipDirection(m_direction);
    const bool fixedLeft = m_placed && direction == TooltipDirection::Left;
    // placeTooltip() centres a left tip on a height of 40, so the tip has to be made with that
    // same height.
    m_tip.reset(new CustomTooltip(fixedLeft ? kLeftTooltipHeight : 0));
    // An unknown direction is drawn as "top", yet the tip still goes by the pointer below, since
    // there is no parsed direction to place it by.
    m_tip->setTooltipDirection(direction ? m_direction : QString::fromUtf16(CustomTooltip::TOOLTIP_DIRECTION_TOP));
    m_tip->setTooltipText(m_plain ? m_text.toHtmlEscaped() : m_text);
    // With no size known yet, the result only tells whether the direction has a rule. If it has,
    // the position is left to place(); if not, as for "right", the pointer decides.
    if (!m_placed || !direction || !placeTooltip(*direction, control, {}, m_offsets))
        m_tip->setPosition(ToolTipManager::defaultPosition(pointer));
    connect(m_tip.get(), &CustomTooltip::measured, this, &TooltipHost::place);
    connect(m_tip.get(), &CustomTooltip::pressed, this, &TooltipHost::onTipPressed);
    connect(m_tip.get(), &CustomTooltip::hoveredChanged, this, [this] {
        if (m_tip && !m_tip->isHovered() && !m_controlHovered)
            leaveSoon();
    });
    Q_EMIT tipChanged();

    if (ToolTipManager *manager = ToolTipManager::main()) {
        manager->tipShown(this);
        device::cancelTimer(manager->scheduler(), m_hideTimer);
        m_hideTimer = manager->scheduler().after(this, ToolTipManager::kHideDelayMs, [this] { hide(); });
    }
}

void TooltipHost::place()
{
    if (!m_tip || !m_placed)
        return;
    const auto direction = parseTooltipDirection(m_direction);
    if (!direction)
        return;
    // Without a rule for the direction the tip keeps the position show() gave it.
    if (const auto at = placeTooltip(*direction, m_control, m_tip->size(), m_offsets))
        m_tip->setPosition(*at);
}

void TooltipHost::hide()
{
    if (ToolTipManager *manager = ToolTipManager::main()) {
        device::cancelTimer(manager->scheduler(), m_hideTimer);
        device::cancelTimer(manager->scheduler(), m_leaveTimer);
        manager->tipHidden(this);
    }
    if (!m_tip)
        return;
    // Cut off first, because deletion is deferred: the old tip lives on for a moment and could
    // otherwise still signal this host.
    m_tip->disconnect(this);
    m_tip.reset();
    Q_EMIT tipChanged();
}

void TooltipHost::onTipPressed()
{
    // Read before hide(), whose tipChanged lets listeners run and perhaps alter the form.
    const bool click = m_fullForm;
    hide();
    if (click)
        Q_EMIT clicked();
}

void TooltipHost::setControlHovered(bool hovered)
{
    m_controlHovered = hovered;
    ToolTipManager *manager = ToolTipManager::main();
    if (hovered) {
        if (manager)
            device::cancelTimer(manager->scheduler(), m_leaveTimer);
        return;
    }
    // The basic form goes at once. The full form waits out the grace time, and not even that
    // starts while the pointer is on the tip; leaving the tip then starts it through
    // hoveredChanged.
    if (!m_fullForm)
        hide();
    else if (!m_tip || !m_tip->isHovered())
        leaveSoon();
}

void TooltipHost::setTouching(bool touching)
{
    m_touching = touching;
    if (!touching) {
        if (ToolTipManager *manager = ToolTipManager::main())
            m_touchEndedAt = manager->scheduler().now();
    }
}

bool TooltipHost::touchedLately() const
{
    if (m_touching)
        return true;
    const ToolTipManager *manager = ToolTipManager::main();
    // -1 means no touch has ended yet. A touch that ended at 1000 still counts at 1599 and no
    // longer at 1600.
    return manager && m_touchEndedAt >= 0 &&
        manager->scheduler().now() - m_touchEndedAt < ToolTipManager::kTouchQuietMs;
}

void TooltipHost::pointerHovered(bool hovered, const QRectF &control, const QPointF &pointer)
{
    ToolTipManager *manager = ToolTipManager::main();
    // Each report replaces the one still waiting, so a pointer that leaves before the timer fires
    // brings up no tip.
    if (manager)
        device::cancelTimer(manager->scheduler(), m_hoverTimer);
    if (touchedLately())
        return;
    if (!hovered) {
        setControlHovered(false);
        return;
    }
    if (!manager) {
        show(control, pointer);
        setControlHovered(true);
        return;
    }
    // The pointer move that a touch makes comes just before the touch itself:
    // wait for the events at hand before taking it as hovering.
    m_hoverTimer = manager->scheduler().after(this, 0, [this, control, pointer] {
        m_hoverTimer = 0;
        // Asked again because setTouching(true) may have come in while the timer was waiting.
        if (touchedLately())
            return;
        show(control, pointer);
        setControlHovered(true);
    });
}

void TooltipHost::leaveSoon()
{
    ToolTipManager *manager = ToolTipManager::main();
    if (!manager) {
        hide();
        return;
    }
    // Leaving again restarts the grace time instead of running two timers side by side.
    device::cancelTimer(manager->scheduler(), m_leaveTimer);
    m_leaveTimer = manager->scheduler().after(this, ToolTipManager::kLeaveGraceMs, [this] {
        m_leaveTimer = 0;
        // The pointer may have reached the tip or come back to the control meanwhile; then the tip
        // stays.
        if (!m_controlHovered && !(m_tip && m_tip->isHovered()))
            hide();
    });
}

} // namespace controls
