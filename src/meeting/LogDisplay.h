#pragma once

// The window that shows the application log and sends it to the server on
// request. It is not modal; its close control and the same key command close it.

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace controls {
class PopUpLayer;
}

namespace meeting {

class LogDisplay : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the meeting screen")
    Q_PROPERTY(QString logText READ logText NOTIFY logTextChanged)

public:
    LogDisplay(controls::PopUpLayer &layer, std::function<void()> onClosed, QObject *parent = nullptr);

    static QUrl skin();
    QString logText() const;

    Q_INVOKABLE void pressSend();
    // The window's own close control.
    Q_INVOKABLE void pressClose();
    // Closed by its opener.
    void close();

Q_SIGNALS:
    void logTextChanged();

private:
    QPointer<controls::PopUpLayer> m_layer;
    std::function<void()> m_onClosed;
};

} // namespace meeting
