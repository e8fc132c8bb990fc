#include "app/TestDriver.h"

#include <QCoreApplication>
#include <QCursor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QQuickItem>
#include <QScreen>
#include <QTest>

using namespace Qt::StringLiterals;

namespace app {

namespace {

QQuickItem *findIn(QQuickItem *item, const QString &name, bool visibleOnly)
{
    if (!item || (visibleOnly && !item->isVisible()))
        return nullptr;
    if (item->objectName() == name)
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findIn(child, name, visibleOnly))
            return found;
    }
    return nullptr;
}

// Every item named `name` under `item`, in the order they are drawn.
void findAllIn(QQuickItem *item, const QString &name, bool visibleOnly, QList<QQuickItem *> &found)
{
    if (!item || (visibleOnly && !item->isVisible()))
        return;
    if (item->objectName() == name)
        found.append(item);
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        findAllIn(child, name, visibleOnly, found);
}

// The visible items whose text reads `text`, in the order they are drawn.
void findByText(QQuickItem *item, const QString &text, QList<QQuickItem *> &found)
{
    if (!item || !item->isVisible())
        return;
    if (item->property("text").toString() == text)
        found.append(item);
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        findByText(child, text, found);
}

QJsonObject failure(const QString &why) { return {{u"ok"_s, false}, {u"error"_s, why}}; }

Qt::KeyboardModifiers modifiersOf(const QJsonArray &names)
{
    Qt::KeyboardModifiers out;
    for (const auto &n : names) {
        const QString name = n.toString();
        if (name == u"ctrl")
            out |= Qt::ControlModifier;
        else if (name == u"shift")
            out |= Qt::ShiftModifier;
        else if (name == u"alt")
            out |= Qt::AltModifier;
    }
    return out;
}

Qt::Key keyOf(const QString &name)
{
    static const QHash<QString, Qt::Key> named = {
        {u"Return"_s, Qt::Key_Return},
        {u"Escape"_s, Qt::Key_Escape},
        {u"Tab"_s, Qt::Key_Tab},
        {u"Backspace"_s, Qt::Key_Backspace},
        {u"Space"_s, Qt::Key_Space},
        {u"Left"_s, Qt::Key_Left},
        {u"Right"_s, Qt::Key_Right},
        {u"Up"_s, Qt::Key_Up},
        {u"Down"_s, Qt::Key_Down},
    };
    if (const auto found = named.constFind(name); found != named.cend())
        return *found;
    if (name.size() == 1)
        return Qt::Key(name.at(0).toUpper().unicode());
    return Qt::Key_unknown;
}

} // namespace

TestDriver::TestDriver(const QString &socketName, QObject *parent) : QObject(parent)
{
    m_touch = QTest::createTouchDevice();
    QLocalServer::removeServer(socketName);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    m_server.listen(socketName);
    connect(&m_server, &QLocalServer::newConnection, this, &TestDriver::accept);
    m_resume.setSingleShot(true);
    m_resume.setInterval(0);
    connect(&m_resume, &QTimer::timeout, this, [this] {
        if (QLocalSocket *socket = std::exchange(m_resizing, nullptr).data())
            serve(socket);
    });
    m_resizeTimeout.setSingleShot(true);
    m_resizeTimeout.setInterval(kResizeMs);
    connect(&m_resizeTimeout, &QTimer::timeout, this, [this] {
        if (m_answering)
            resized(failure(u"the window did not take its new size"_s));
    });
}

void TestDriver::setWindow(QQuickWindow *window)
{
    m_window = window;
    // The driver works by touch alone. The system's pointer is parked off the window, so that
    // wherever the display server left it, it never hovers over what a test taps.
    if (QScreen *screen = window ? window->screen() : nullptr)
        QCursor::setPos(screen, screen->geometry().bottomRight());
}

void TestDriver::accept()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { serve(socket); });
    }
}

void TestDriver::serve(QLocalSocket *socket)
{
    // One command at a time: the next is read once the last has been answered.
    while (!m_answering && socket->canReadLine()) {
        const QJsonObject command = QJsonDocument::fromJson(socket->readLine()).object();
        if (command.value(u"cmd"_s).toString() == u"size" && m_window) {
            resize(socket, QSize(command.value(u"width"_s).toInt(), command.value(u"height"_s).toInt()));
            continue;
        }
        answer(socket, run(command));
        if (command.value(u"cmd"_s).toString() == u"quit")
            QCoreApplication::quit();
    }
}

void TestDriver::answer(QLocalSocket *socket, const QJsonObject &reply)
{
    socket->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
    socket->flush();
}

void TestDriver::resize(QLocalSocket *socket, QSize size)
{
    // The display server takes a new size in its own time, and the scene lays itself out
    // again for it only at the next frame: a tap before that lands on the old layout, and
    // its release on the new. So the answer waits for a frame drawn at the new size.
    m_answering = true;
    m_resizing = socket;
    // The render thread may have posted several frames before the first is seen here: only
    // the first that shows this resize answers it.
    const int resize = ++m_resizes;
    m_resizeFrame = connect(m_window, &QQuickWindow::frameSwapped, this, [this, size, resize] {
        if (m_answering && resize == m_resizes && m_window->size() == size &&
            m_window->contentItem()->size() == QSizeF(size))
            resized({{u"ok"_s, true}});
    });
    m_resizeTimeout.start();
    m_window->resize(size);
    m_window->requestUpdate();
}

void TestDriver::resized(const QJsonObject &reply)
{
    disconnect(m_resizeFrame);
    m_resizeTimeout.stop();
    m_answering = false;
    if (QLocalSocket *socket = m_resizing.data())
        answer(socket, reply);
    // What the test sent meanwhile, if anything, is read on the next turn.
    m_resume.start();
}

QQuickItem *TestDriver::find(const QString &name, bool visibleOnly) const
{
    // "outer/inner" names an item inside another, where one name is used in several places.
    QQuickItem *item = m_window ? m_window->contentItem() : nullptr;
    for (const QString &part : name.split(u'/')) {
        // "name#2" is the third item of that name, where a list repeats one.
        const qsizetype hash = part.indexOf(u'#');
        bool isIndex = false;
        const int index = hash < 0 ? 0 : part.mid(hash + 1).toInt(&isIndex);
        if (isIndex) {
            QList<QQuickItem *> found;
            findAllIn(item, part.left(hash), visibleOnly, found);
            item = index >= 0 && index < found.size() ? found.at(index) : nullptr;
        } else {
            item = findIn(item, part, visibleOnly);
        }
        if (!item)
            return nullptr;
    }
    return item;
}

void TestDriver::touchAt(QPointF point)
{
    const QPoint p = point.toPoint();
    QTest::touchEvent(m_window.data(), m_touch).press(0, p, m_window.data());
    QTest::touchEvent(m_window.data(), m_touch).release(0, p, m_window.data());
}

QJsonObject TestDriver::run(const QJsonObject &command)
{
    if (!m_window)
        return failure(u"no window yet"_s);
    const QString cmd = command.value(u"cmd"_s).toString();
    const QString name = command.value(u"name"_s).toString();

    if (cmd == u"tap" || cmd == u"type" || cmd == u"get") {
        QQuickItem *item = find(name, cmd != u"get");
        if (!item)
            return failure(u"no visible item named "_s + name);
        if (cmd == u"get") {
            const QVariant value = item->property(command.value(u"property"_s).toString().toUtf8().constData());
            const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            return {{u"ok"_s, true},
                    {u"value"_s, QJsonValue::fromVariant(value)},
                    {u"visible"_s, item->isVisible()},
                    {u"enabled"_s, item->isEnabled()},
                    {u"rect"_s, QJsonArray{rect.x(), rect.y(), rect.width(), rect.height()}}};
        }
        if (!item->isEnabled())
            return failure(name + u" is disabled"_s);
        touchAt(item->mapToScene(QPointF(item->width() / 2, item->height() / 2)));
        if (cmd == u"type") {
            item->forceActiveFocus();
            // Typing over what is there, as a person selecting it all first would.
            if (command.value(u"replace"_s).toBool())
                QMetaObject::invokeMethod(item, "selectAll");
            const QString text = command.value(u"text"_s).toString();
            for (const QChar ch : text)
                QTest::sendKeyEvent(QTest::Click, m_window.data(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        return {{u"ok"_s, true}};
    }
    if (cmd == u"tapText") {
        // For controls that carry no name of ours, such as those of the
        // toolkit's own dialogs: the one drawn on top that can be pressed.
        QList<QQuickItem *> found;
        findByText(m_window->contentItem(), command.value(u"text"_s).toString(), found);
        for (auto it = found.crbegin(); it != found.crend(); ++it) {
            if ((*it)->isEnabled()) {
                touchAt((*it)->mapToScene(QPointF((*it)->width() / 2, (*it)->height() / 2)));
                return {{u"ok"_s, true}};
            }
        }
        return failure(u"no visible, enabled item reads "_s + command.value(u"text"_s).toString());
    }
    if (cmd == u"geometry") {
        QQuickItem *item = find(name, true);
        if (!item)
            return failure(u"no visible item named "_s + name);
        const QRectF scene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return {{u"ok"_s, true},
                {u"x"_s, scene.x()},
                {u"y"_s, scene.y()},
                {u"width"_s, scene.width()},
                {u"height"_s, scene.height()}};
    }
    if (cmd == u"tapAt") {
        touchAt(QPointF(command.value(u"x"_s).toDouble(), command.value(u"y"_s).toDouble()));
        return {{u"ok"_s, true}};
    }
    if (cmd == u"key") {
        const Qt::Key key = keyOf(command.value(u"key"_s).toString());
        if (key == Qt::Key_unknown)
            return failure(u"unknown key"_s);
        QTest::keyClick(m_window.data(), key, modifiersOf(command.value(u"modifiers"_s).toArray()));
        return {{u"ok"_s, true}};
    }
    if (cmd == u"screenshot") {
        const QString path = command.value(u"path"_s).toString();
        if (!m_window->grabWindow().save(path))
            return failure(u"cannot save "_s + path);
        return {{u"ok"_s, true}};
    }
    if (cmd == u"quit")
        return {{u"ok"_s, true}};
    return failure(u"unknown command "_s + cmd);
}

} // namespace app
