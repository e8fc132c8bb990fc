#pragma once

// Lets an end-to-end test drive a running client as a person would: by touch
// and by typing, on items found by their objectName, one JSON command a line
// over a local socket. It exists only when the client is started with --driver.

#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>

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
    static constexpr int kResizeMs = 5000;

    void accept();
    void serve(QLocalSocket *socket);
    static void answer(QLocalSocket *socket, const QJsonObject &reply);
    // Resizes the window and answers once it has drawn itself at that size.
    void resize(QLocalSocket *socket, QSize size);
    void resized(const QJsonObject &reply);
    QJsonObject run(const QJsonObject &command);
    QQuickItem *find(const QString &name, bool visibleOnly) const;
    void touchAt(QPointF point);

    QLocalServer m_server;
    QPointer<QQuickWindow> m_window;
    QPointingDevice *m_touch = nullptr;
    bool m_answering = false; // a command waits for something before it answers
    QPointer<QLocalSocket> m_resizing;
    int m_resizes = 0;
    QMetaObject::Connection m_resizeFrame;
    QTimer m_resizeTimeout;
    QTimer m_resume; // reads on after an answer that waited
};

} // namespace app
