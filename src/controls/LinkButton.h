#pragma once

// A push button drawn as a link. Its hand cursor follows whether it is
// enabled, so a disabled link shows the plain cursor.

#include "controls/ControlButton.h"

namespace controls {

class LinkButton : public controls::ControlButton
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool handCursor READ handCursor WRITE setHandCursor NOTIFY handCursorChanged)

public:
    explicit LinkButton(QObject *parent = nullptr);

    bool handCursor() const { return m_handCursor; }
    void setHandCursor(bool on);

Q_SIGNALS:
    void handCursorChanged();

private:
    bool m_handCursor = true;
};

} // namespace controls
