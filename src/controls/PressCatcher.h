#pragma once

// Takes every press on its area and keeps it. The toolkit goes on showing a
// press that an item has taken to the pointer handlers of everything beneath,
// and a handler that wants the press for itself takes it over from the item
// unless the item holds on to it. This item holds on, so nothing under a
// pop-up or its shade acts on a press that landed there. It takes the wheel
// and the hovering pointer too, so nothing beneath scrolls or lights up.

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace controls {

class PressCatcher : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PressCatcher(QQuickItem *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void touchEvent(QTouchEvent *event) override;
    void touchUngrabEvent() override;
    void wheelEvent(QWheelEvent *event) override;
    void hoverEnterEvent(QHoverEvent *event) override;
    void hoverMoveEvent(QHoverEvent *event) override;
};

} // namespace controls
