#pragma once

// Shows QML skins in a real window for tests, and drives them as a person
// would: by touch, at the centre of an item found by its objectName.

#include <QPointer>
#include <QQuickItem>
#include <QQuickView>
#include <QUrl>
#include <QVariantMap>

#include <memory>

class QPointingDevice;

namespace testing_support {

class QuickHarness
{
public:
    explicit QuickHarness(QSize size = {1280, 800});
    ~QuickHarness();

    // Loads `skin` with its required properties set from `properties`.
    QQuickItem *show(const QUrl &skin, const QVariantMap &properties);
    QQuickView &view() { return *m_view; }

    // The first item below the root whose objectName is `name`, visible or not.
    QQuickItem *find(const QString &name) const;
    // The same below `item`, itself included.
    static QQuickItem *findIn(QQuickItem *item, const QString &name);
    // A touch press and release at the centre of the named item; false when it is not found or not visible.
    bool tap(const QString &name);
    bool tapAt(QPointF scenePoint);
    // A mouse press and release, the left button, at the centre of the named item.
    bool click(const QString &name);
    // Runs the event loop until `done` holds or `ms` pass.
    static bool waitFor(const std::function<bool()> &done, int ms = 3000);
    // Saves a picture of the window into build/screenshots/NAME.png.
    QString screenshot(const QString &name);

private:
    std::unique_ptr<QQuickView> m_view;
    QPointingDevice *m_touch = nullptr;
};

} // namespace testing_support
