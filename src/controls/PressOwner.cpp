#include "controls/PressOwner.h"

#include <QGuiApplication>
#include <QHash>
#include <QMouseEvent>
#include <QQuickItem>

namespace controls {

namespace {

// The handlers that keep their presses, with their controls.
QHash<const QObject *, QPointer<QQuickItem>> &owners()
{
    static QHash<const QObject *, QPointer<QQuickItem>> map;
    return map;
}

// The item a grabber belongs to: an item itself, or a pointer handler's parent item.
QQuickItem *itemOf(QObject *grabber)
{
    if (auto *item = qobject_cast<QQuickItem *>(grabber))
        return item;
    return grabber ? qobject_cast<QQuickItem *>(grabber->parent()) : nullptr;
}

bool within(const QQuickItem *item, const QQuickItem *control)
{
    for (; item; item = item->parentItem())
        if (item == control)
            return true;
    return false;
}

// Looks at each mouse release before the window delivers it.
class ReleaseWatch : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->pointCount() != 1)
            return false;
        const QEventPoint &point = mouse->point(0);
        const QQuickItem *control = PressOwner::controlOf(mouse->exclusiveGrabber(point));
        if (!control)
            return false;
        const QList<QPointer<QObject>> watchers = mouse->passiveGrabbers(point);
        QList<QObject *> own;
        bool stranger = false;
        for (const QPointer<QObject> &watcher : watchers) {
            if (!watcher)
                continue;
            if (within(itemOf(watcher), control))
                own.append(watcher);
            else
                stranger = true;
        }
        if (!stranger)
            return false;
        // A cancel, unlike a plain ungrab, tells a tap handler that no tap came.
        mouse->clearPassiveGrabbers(point);
        for (QObject *watcher : own)
            mouse->addPassiveGrabber(point, watcher);
        return false;
    }
};

void watchReleases()
{
    static ReleaseWatch *watch = nullptr;
    if (watch || !QCoreApplication::instance())
        return;
    watch = new ReleaseWatch;
    watch->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watch);
}

} // namespace

PressOwner::PressOwner(QObject *parent) : QObject(parent) {}

PressOwner::~PressOwner()
{
    if (m_handler)
        owners().remove(m_handler);
}

void PressOwner::setHandler(QObject *handler)
{
    if (handler == m_handler)
        return;
    if (m_handler) {
        owners().remove(m_handler);
        m_handler->disconnect(this);
    }
    m_handler = handler;
    if (handler) {
        owners().insert(handler, itemOf(handler));
        connect(handler, &QObject::destroyed, this, [handler] { owners().remove(handler); });
        watchReleases();
    }
    Q_EMIT handlerChanged();
}

QQuickItem *PressOwner::controlOf(const QObject *grabber)
{
    if (!grabber)
        return nullptr;
    const auto it = owners().constFind(grabber);
    return it == owners().constEnd() ? nullptr : it->data();
}

} // namespace controls
