/*
 * Keeps a tip's text, direction, position, size and hover flag, and signals real changes. The
 * skin's measurement leads to measured(), after which a position can be set from size().
 */
#include "controls/CustomTooltip.h"

namespace controls {

CustomTooltip::CustomTooltip(qreal fixedHeight, QObject *parent) : QObject(parent), m_fixedHeight(fixedHeight) {}

void CustomTooltip::setTooltipText(const QString &text)
{
    if (m_tooltipText == text)
        return;
    m_tooltipText = text;
    Q_EMIT tooltipTextChanged();
}

void CustomTooltip::setTooltipDirection(const QString &direction)
{
    if (m_tooltipDirection == direction)
        return;
    m_tooltipDirection = direction;
    Q_EMIT tooltipDirectionChanged();
}

void CustomTooltip::setPosition(QPointF position)
{
    // The position starts at (0, 0), so a first placement there must still get through to set
    // m_placed.
    if (m_placed && m_position == position)
        return;
    m_position = position;
    m_placed = true;
    Q_EMIT positionChanged();
}

void CustomTooltip::setMeasuredSize(qreal width, qreal height)
{
    // With a fixed height of 40, a measured 120 by 65 becomes 120 by 40.
    const QSizeF size(width, m_fixedHeight > 0 ? m_fixedHeight : height);
    if (size == m_size || size.isEmpty())
        return;
    m_size = size;
    Q_EMIT measured();
}

void CustomTooltip::press() { Q_EMIT pressed(); }

void CustomTooltip::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    Q_EMIT hoveredChanged();
}

} // namespace controls
