/*
 * An application-wide event filter finds the topmost item under a left mouse press, climbs its
 * parents to an owned control, and takes the press before the window sees it. A shared map from
 * control to owner links the two halves: setControl fills it and ownerOf reads it. The filter
 * remembers the owner from press to release, feeding it through setPressed while the pointer moves
 * and ending with release, which may report a click.
 */
#include "controls/PressOwner.h"

#include <QCoreApplication>
#include <QHash>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

namespace controls {

namespace {

// Holds one owner per control: inserting a control again replaces its earlier owner. The keys are
// plain pointers, so an entry has to go before its control's address can be reused.
QHash<const QQuickItem *, PressOwner *> &owners()
{
    static QHash<const QQuickItem *, PressOwner *> map;
    return map;
}

// The topmost item at `scenePoint` that could take a press: visible and
// enabled, the last painted among siblings of equal depth.
QQuickItem *topmostAt(QQuickItem *item, QPointF scenePoint)
{
    if (!item->isVisible() || !item->isEnabled())
        return nullptr;
    QList<QQuickItem *> children = item->childItems();
    // The stable sort keeps siblings of equal z in child order, and the backward walk then tries
    // the last one first. Children A, B, C with z 0, 1, 0 are tried as B, C, A.
    std::stable_sort(children.begin(), children.end(), [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if (QQuickItem *hit = topmostAt(*it, scenePoint))
            return hit;
    return item->contains(item->mapFromScene(scenePoint)) ? item : nullptr;
}

bool over(const QQuickItem *control, QPointF scenePoint)
{
    return control->contains(control->mapFromScene(scenePoint));
}

// Takes the left button's presses that land on an owned control.
class MouseWatch : public QObject
{
public:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove)
            return false;
        // The application's filter sees an event once for each object it is sent to; only the
        // delivery to the window counts here.
        auto *window = qobject_cast<QQuickWindow *>(receiver);
        // Qt Quick hands some mouse events on in a type of its own, beside QMouseEvent;
        // what is read here is common to both.
        auto *mouse = dynamic_cast<QSinglePointEvent *>(event);
        // A press made up from a touch has been offered to the controls as a touch already.
        if (!window || !mouse || mouse->pointingDevice()->type() != QInputDevice::DeviceType::Mouse)
            return false;
        const QPointF at = mouse->scenePosition();
        if (type == QEvent::MouseMove) {
            if (m_owner && m_owner->control())
                m_owner->setPressed(over(m_owner->control(), at));
            // Moves are passed on, so hover handling elsewhere still works during a press.
            return false;
        }
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (type == QEvent::MouseButtonRelease) {
            if (!m_owner)
                return false;
            PressOwner *owner = m_owner.data();
            // Cleared before release() runs, since a handler of its signals may start event
            // handling again.
            m_owner.clear();
            owner->release(owner->control() && over(owner->control(), at));
            return true;
        }
        QQuickItem *hit = topmostAt(window->contentItem(), at);
        PressOwner *owner = PressOwner::ownerOf(hit);
        if (!owner)
            return false;
        if (type == QEvent::MouseButtonPress) {
            m_owner = owner;
            owner->setPressed(true);
        }
        return true;
    }

private:
    QPointer<PressOwner> m_owner;
};

void watchMouse()
{
    static bool installed = false;
    // Without an application the flag stays false, so a later setControl tries again.
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    auto *watch = new MouseWatch;
    watch->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watch);
}

} // namespace

PressOwner::PressOwner(QObject *parent) : QObject(parent) {}

PressOwner::~PressOwner()
{
    // Another owner may have taken over the control since; its entry must survive.
    if (m_control && owners().value(m_control) == this)
        owners().remove(m_control);
}

QQuickItem *PressOwner::control() const { return m_control; }

void PressOwner::setControl(QQuickItem *control)
{
    if (control == m_control)
        return;
    if (m_control) {
        owners().remove(m_control);
        m_control->disconnect(this);
    }
    m_control = control;
    if (control) {
        owners().insert(control, this);
        // The raw pointer is captured because QPointers to the control are already null when
        // destroyed is emitted.
        connect(control, &QObject::destroyed, this, [control] { owners().remove(control); });
        watchMouse();
    }
    Q_EMIT controlChanged();
}

PressOwner *PressOwner::ownerOf(const QQuickItem *item)
{
    for (; item; item = item->parentItem())
        if (PressOwner *owner = owners().value(item))
            return owner;
    return nullptr;
}

void PressOwner::setPressed(bool pressed)
{
    if (pressed == m_pressed)
        return;
    m_pressed = pressed;
    Q_EMIT pressedChanged();
}

void PressOwner::release(bool over)
{
    // Pressed is dropped first, so a handler of clicked already sees the control at rest.
    setPressed(false);
    if (over)
        Q_EMIT clicked();
}

} // namespace controls
