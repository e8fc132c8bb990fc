#include "controls/PressCatcher.h"

#include <QHoverEvent>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWheelEvent>

namespace controls {

PressCatcher::PressCatcher(QQuickItem *parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptTouchEvents(true);
    setAcceptHoverEvents(true);
}

void PressCatcher::mousePressEvent(QMouseEvent *event)
{
    setKeepMouseGrab(true);
    event->accept();
}

void PressCatcher::mouseReleaseEvent(QMouseEvent *event)
{
    setKeepMouseGrab(false);
    event->accept();
}

// A press taken away all the same (the window lost the pointer, say) is let go of.
void PressCatcher::mouseUngrabEvent() { setKeepMouseGrab(false); }

void PressCatcher::touchEvent(QTouchEvent *event)
{
    // Held from the first finger down until the last one is lifted.
    setKeepTouchGrab(!event->isEndEvent());
    event->accept();
}

void PressCatcher::touchUngrabEvent() { setKeepTouchGrab(false); }

void PressCatcher::wheelEvent(QWheelEvent *event) { event->accept(); }

// The pointer over a pop-up hovers nothing beneath it: no link there underlines
// itself or shows its hand.
void PressCatcher::hoverEnterEvent(QHoverEvent *event) { event->accept(); }

void PressCatcher::hoverMoveEvent(QHoverEvent *event) { event->accept(); }

} // namespace controls
