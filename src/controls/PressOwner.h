#pragma once

// Keeps a mouse click on a control with that control. A mouse press is shown
// to the pointer handlers of everything beneath the pointer, and a tap
// handler there watches it passively and takes the release as a tap of its
// own, even though the control's handler holds the press. For the handler
// named here, the watchers outside its control are cancelled when the
// button is let go, before the release reaches any of them. (A touch needs
// none of this: it goes no further than the control that takes it.)

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace controls {

class PressOwner : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The handler whose presses stay with its control: the parent item of its parent.
    Q_PROPERTY(QObject *handler READ handler WRITE setHandler NOTIFY handlerChanged)

public:
    explicit PressOwner(QObject *parent = nullptr);
    ~PressOwner() override;

    QObject *handler() const { return m_handler; }
    void setHandler(QObject *handler);

    // The control whose handler `grabber` is, when a press owner names it.
    static QQuickItem *controlOf(const QObject *grabber);

Q_SIGNALS:
    void handlerChanged();

private:
    QPointer<QObject> m_handler;
};

} // namespace controls
