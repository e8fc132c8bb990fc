/*
 * Holds the button's input flags and derives one skin state from them. A setter ignores an
 * unchanged value; otherwise it stores the value and emits its signal. The setters of enabled,
 * selected, pressed and hovered then call refreshState(), which recomputes the state and announces
 * it only if it differs. Label, icon, tooltip and toggles have no part in the state.
 */
#include "controls/ControlButton.h"

using namespace Qt::StringLiterals;

namespace controls {

ControlButton::ControlButton(QObject *parent) : QObject(parent) {}

ControlButton::SkinState ControlButton::chooseSkinState(bool enabled, bool selected, bool pressed, bool hovered)
{
    // The first match wins: an enabled, selected control that is both pressed and hovered gives
    // DownAndSelected, and hovering shows again once the press ends.
    if (!enabled)
        return selected ? DisabledAndSelected : Disabled;
    if (pressed)
        return selected ? DownAndSelected : Down;
    if (hovered)
        return selected ? OverAndSelected : Over;
    return selected ? UpAndSelected : Up;
}

QString ControlButton::stateName(SkinState state)
{
    switch (state) {
    case Up:
        return u"up"_s;
    case Over:
        return u"over"_s;
    case Down:
        return u"down"_s;
    case Disabled:
        return u"disabled"_s;
    case UpAndSelected:
        return u"upAndSelected"_s;
    case OverAndSelected:
        return u"overAndSelected"_s;
    case DownAndSelected:
        return u"downAndSelected"_s;
    case DisabledAndSelected:
        return u"disabledAndSelected"_s;
    }
    // Reached only by a value outside the enum; the result is then a null string.
    return {};
}

ControlButton::SkinState ControlButton::skinState() const { return m_state; }

void ControlButton::refreshState()
{
    const SkinState state = chooseSkinState(m_enabled, m_selected, m_pressed, m_hovered);
    // Flags can change without changing the state: hovering over a pressed button leaves it Down,
    // so no signal goes out.
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT skinStateChanged();
}

void ControlButton::setLabel(const QString &label)
{
    if (m_label == label)
        return;
    m_label = label;
    Q_EMIT labelChanged();
}

void ControlButton::setIcon(const QString &icon)
{
    if (m_icon == icon)
        return;
    m_icon = icon;
    Q_EMIT iconChanged();
}

void ControlButton::setToolTip(const QString &toolTip)
{
    if (m_toolTip == toolTip)
        return;
    m_toolTip = toolTip;
    Q_EMIT toolTipChanged();
}

void ControlButton::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // A control that goes disabled under the finger is no longer pressed.
    const bool wasPressed = m_pressed;
    if (!enabled)
        m_pressed = false;
    Q_EMIT enabledChanged();
    if (wasPressed != m_pressed)
        Q_EMIT pressedChanged();
    // Runs after both flags are settled, so a pressed control goes from Down straight to Disabled
    // without passing through Up.
    refreshState();
}

void ControlButton::setToggles(bool toggles)
{
    if (m_toggles == toggles)
        return;
    m_toggles = toggles;
    Q_EMIT togglesChanged();
}

void ControlButton::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    Q_EMIT selectedChanged();
    refreshState();
}

void ControlButton::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    Q_EMIT hoveredChanged();
    refreshState();
}

void ControlButton::setPressed(bool pressed)
{
    // A press on a disabled control counts as no press, while a release always gets through.
    pressed = pressed && m_enabled;
    if (m_pressed == pressed)
        return;
    m_pressed = pressed;
    Q_EMIT pressedChanged();
    refreshState();
}

void ControlButton::click()
{
    if (!m_enabled)
        return;
    // Selection changes first, so a handler of clicked() on an unselected toggle already reads
    // isSelected() as true.
    if (m_toggles)
        setSelected(!m_selected);
    Q_EMIT clicked();
}

} // namespace controls
