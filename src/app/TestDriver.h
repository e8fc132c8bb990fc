#pragma once

// Lets an end-to-end test drive a running client as a person would: by touch
// and by typing, on items found by their objectName, one JSON command a line
// over a local socket. It exists only when the client is started with --driver.

#include <QJsonObject>
#include <QLocalServer>
#include <QPointer>
#include <QQuickWindow>

class QPointingDevice;

namespace app {

class TestDriver : public QObject
{
    Q_OBJECT
public:
    TestDriver(const QString &socketName, QObject *parent = nullptr);

    bool isListening() const { return m_server.isListening(); }
    void setWindow(QQuickWindow *window);

private:
    void accept();
    QJsonObject run(const QJsonObject &command);
    QQuickItem *find(const QString &name, bool visibleOnly) const;
    void touchAt(QPointF point);

    QLocalServer m_server;
    QPointer<QQuickWindow> m_window;
    QPointingDevice *m_touch = nullptr;
};

} // namespace app
