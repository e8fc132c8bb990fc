#pragma once

// The application's one message box: a modal window with a title, a message
// and one button that closes it. Every part of the client opens it through
// show(); nobody keeps a reference to an open box. Several may be open at
// once, the latest on top.

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace controls {

class CustomAlert : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened with CustomAlert::show")
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)

public:
    // The button set a caller may pass; the box always has its one button.
    static constexpr unsigned kDefaultFlags = 4;

    // Opens a box over the main view. `closeHandler` runs once, after the box
    // has gone, unless `context` has gone first; a handler needs a context.
    static void show(const QString &message, const QString &title = {}, unsigned flags = kDefaultFlags,
                     QObject *parent = nullptr, QObject *context = nullptr, std::function<void()> closeHandler = {});

    QString message() const { return m_message; }
    QString title() const { return m_title; }

    // The button and the window's close control.
    Q_INVOKABLE void close();

private:
    CustomAlert(QString message, QString title);
    // Runs once the box is off the screen, however it was taken away.
    void finish();

    QString m_message;
    QString m_title;
    QPointer<QObject> m_context;
    std::function<void()> m_closeHandler;
    bool m_closed = false;
};

} // namespace controls
