#pragma once

// Keeps a mouse click on a control with that control. The toolkit shows a
// mouse press to the pointer handlers of everything beneath the pointer, and
// a tap handler there takes the release as a tap of its own even though the
// control's handler holds the press; a touch goes no further than the
// control that takes it. So a press of the left button whose topmost item
// lies in the control is taken before the window delivers it: the owner
// shows it as pressed and, when the button is let go over the control,
// reports a click. Whatever covers the control (a dialog, a shade, a tip)
// keeps its presses, since the topmost item is then not the control's.

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace controls {

class PressOwner : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The control whose mouse presses stay with it.
    Q_PROPERTY(QQuickItem *control READ control WRITE setControl NOTIFY controlChanged)
    Q_PROPERTY(bool pressed READ isPressed NOTIFY pressedChanged)

public:
    explicit PressOwner(QObject *parent = nullptr);
    ~PressOwner() override;

    QQuickItem *control() const;
    void setControl(QQuickItem *control);
    bool isPressed() const { return m_pressed; }

    // The owner of the control that `item` lies in, if any holds it.
    static PressOwner *ownerOf(const QQuickItem *item);
    void setPressed(bool pressed);
    void release(bool over);

Q_SIGNALS:
    void controlChanged();
    void pressedChanged();
    void clicked();

private:
    QPointer<QQuickItem> m_control;
    bool m_pressed = false;
};

} // namespace controls
