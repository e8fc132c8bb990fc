/*
 * Loads a QML skin into a QQuickView and sends it synthetic touch and mouse events. show() has to
 * come before find(), tap() and click(), since without a root object no item is found. The named
 * calls look up the item, turn its centre into a window point and run the event loop once so that
 * handlers can react.
 */
#include "QuickHarness.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QScreen>
#include <QTest>

namespace testing_support {

// Searches depth first, a parent before its children, so with duplicate names the first in that
// order wins.
QQuickItem *QuickHarness::findIn(QQuickItem *item, const QString &name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findIn(child, name))
            return found;
    }
    return nullptr;
}

QuickHarness::QuickHarness(QSize size) : m_view(std::make_unique<QQuickView>())
{
    m_touch = QTest::createTouchDevice();
    m_view->engine()->addImportPath(QStringLiteral("qrc:/"));
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    m_view->resize(size);
}

QuickHarness::~QuickHarness() = default;

QQuickItem *QuickHarness::show(const QUrl &skin, const QVariantMap &properties)
{
    // Set before the source, because required properties need their values while the root object
    // is being created.
    m_view->setInitialProperties(properties);
    m_view->setSource(skin);
    m_view->show();
    waitFor([this] { return m_view->isExposed(); });
    // Taps are touches. Under a real display server its pointer is parked off the
    // view, so that wherever the server left it, it never hovers over what is tapped.
    if (QScreen *screen = m_view->screen())
        QCursor::setPos(screen, screen->geometry().bottomRight());
    return m_view->rootObject();
}

QQuickItem *QuickHarness::find(const QString &name) const { return findIn(m_view->rootObject(), name); }

bool QuickHarness::tap(const QString &name)
{
    QQuickItem *item = find(name);
    if (!item || !item->isVisible())
        return false;
    // An untransformed item of 100 by 40 at scene position (200, 300) is touched at (250, 320).
    return tapAt(item->mapToScene(QPointF(item->width() / 2, item->height() / 2)));
}

bool QuickHarness::tapAt(QPointF scenePoint)
{
    const QPoint p = scenePoint.toPoint();
    QTest::touchEvent(m_view.get(), m_touch).press(0, p, m_view.get());
    // The same touch id as the press, so that this ends that touch instead of describing another
    // finger.
    QTest::touchEvent(m_view.get(), m_touch).release(0, p, m_view.get());
    QCoreApplication::processEvents();
    // True says that the touch was sent, not that an item took it.
    return true;
}

bool QuickHarness::click(const QString &name)
{
    QQuickItem *item = find(name);
    if (!item || !item->isVisible())
        return false;
    const QPoint p = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    // A person's pointer comes to rest on the item before it is pressed.
    QTest::mouseMove(m_view.get(), p);
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, p);
    QCoreApplication::processEvents();
    return true;
}

bool QuickHarness::waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    // Tested before the clock, so a condition that already holds succeeds even when ms is 0.
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qWait(5);
    }
    return true;
}

QString QuickHarness::screenshot(const QString &name)
{
    const QString dir = QStringLiteral(VELMORA_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    const QString path = dir + u'/' + name + QStringLiteral(".png");
    m_view->grabWindow().save(path);
    return path;
}

} // namespace testing_support
