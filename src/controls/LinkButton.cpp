/*
 * Every change of the inherited enabled flag overwrites handCursor, including a value that was set
 * directly before it.
 */
#include "controls/LinkButton.h"

namespace controls {

LinkButton::LinkButton(QObject *parent) : ControlButton(parent)
{
    connect(this, &ControlButton::enabledChanged, this, [this] { setHandCursor(isEnabled()); });
}

void LinkButton::setHandCursor(bool on)
{
    if (m_handCursor == on)
        return;
    m_handCursor = on;
    Q_EMIT handCursorChanged();
}

} // namespace controls
