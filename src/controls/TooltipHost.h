#pragma once

// The one piece of code behind every control that shows the client's tooltip.
// The control's skin reports hovering, a long press and the control's place
// in the scene; the host then makes a fresh CustomTooltip with the control's
// tooltip text of that moment, places it by its direction once the tip has
// been measured, and takes it away again. In the full form the tip stays up
// while the pointer moves onto it, and a press on it counts as a click on the
// control (clicked()); in the basic form a press on the tip only dismisses it.

#include "controls/CustomTooltip.h"
#include "controls/TooltipPlacement.h"
#include "platform/device/Scheduler.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace controls {

class TooltipHost : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The control's tooltip text; empty means no tip.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // The side of the tip that points at the control, one of the tooltip's six directions.
    Q_PROPERTY(QString direction READ direction WRITE setDirection NOTIFY directionChanged)
    Q_PROPERTY(qreal offsetX READ offsetX WRITE setOffsetX NOTIFY offsetsChanged)
    Q_PROPERTY(qreal offsetY READ offsetY WRITE setOffsetY NOTIFY offsetsChanged)
    // False leaves the tip where the manager puts it, whatever its direction.
    Q_PROPERTY(bool placed READ isPlaced WRITE setPlaced NOTIFY placedChanged)
    Q_PROPERTY(bool fullForm READ isFullForm WRITE setFullForm NOTIFY fullFormChanged)
    // True for a text from outside (a name, a marker's label): the tip shows
    // it as it stands, never as markup.
    Q_PROPERTY(bool plain READ isPlain WRITE setPlain NOTIFY plainChanged)
    Q_PROPERTY(controls::CustomTooltip *tip READ tip NOTIFY tipChanged)

public:
    explicit TooltipHost(QObject *parent = nullptr);
    ~TooltipHost() override;

    QString text() const { return m_text; }
    void setText(const QString &text);
    QString direction() const { return m_direction; }
    void setDirection(const QString &direction);
    qreal offsetX() const { return m_offsets.x; }
    void setOffsetX(qreal x);
    qreal offsetY() const { return m_offsets.y; }
    void setOffsetY(qreal y);
    bool isPlaced() const { return m_placed; }
    void setPlaced(bool placed);
    bool isFullForm() const { return m_fullForm; }
    void setFullForm(bool fullForm);
    bool isPlain() const { return m_plain; }
    void setPlain(bool plain);
    CustomTooltip *tip() const { return m_tip.get(); }

    // The control, at `control` in scene coordinates, wants its tip; `pointer`
    // is where the pointer or finger rests. A tip already up stays as it is.
    Q_INVOKABLE void show(const QRectF &control, const QPointF &pointer);
    Q_INVOKABLE void hide();
    // Whether a pointer rests on the control.
    Q_INVOKABLE void setControlHovered(bool hovered);
    // From the skin's hover tracking: a pointer came onto the control or left
    // it. Ignored while a finger is down and just after, since touches move
    // the pointer as well and a finger reveals the tip by a long press.
    Q_INVOKABLE void pointerHovered(bool hovered, const QRectF &control, const QPointF &pointer);
    Q_INVOKABLE void setTouching(bool touching);

Q_SIGNALS:
    void textChanged();
    void directionChanged();
    void offsetsChanged();
    void placedChanged();
    void fullFormChanged();
    void plainChanged();
    void tipChanged();
    // A press on a full-form tip: the control acts as if it had been tapped.
    void clicked();

private:
    void place();
    void onTipPressed();
    void leaveSoon();
    bool touchedLately() const;

    QString m_text;
    QString m_direction = QString::fromUtf16(CustomTooltip::TOOLTIP_DIRECTION_TOP);
    TooltipOffsets m_offsets;
    bool m_placed = true;
    bool m_fullForm = false;
    bool m_plain = false;
    bool m_controlHovered = false;
    bool m_touching = false;
    qint64 m_touchEndedAt = -1;
    QRectF m_control;
    std::unique_ptr<CustomTooltip, void (*)(CustomTooltip *)> m_tip;
    device::Scheduler::TimerId m_hideTimer = 0;
    device::Scheduler::TimerId m_leaveTimer = 0;
    device::Scheduler::TimerId m_hoverTimer = 0;
};

} // namespace controls
