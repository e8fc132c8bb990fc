#pragma once

// The client's tooltip: a box of the client's own rich text with a small
// pointer on one side that points at the control it explains. A tooltip host
// makes one each time a tip comes up and places it once the skin has measured
// it; the skin reports presses and hovering back.

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace controls {

class CustomTooltip : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by a TooltipHost")
    Q_PROPERTY(QString tooltipText READ tooltipText WRITE setTooltipText NOTIFY tooltipTextChanged)
    Q_PROPERTY(QString tooltipDirection READ tooltipDirection WRITE setTooltipDirection NOTIFY tooltipDirectionChanged)
    // The toolkit's plain tooltip text: writing it has no effect and reading it gives nothing.
    Q_PROPERTY(QString text READ text WRITE setText)
    // The top-left corner in scene coordinates, once placed.
    Q_PROPERTY(qreal x READ x NOTIFY positionChanged)
    Q_PROPERTY(qreal y READ y NOTIFY positionChanged)
    // Above 0, the height the box is drawn at, whatever its text needs.
    Q_PROPERTY(qreal fixedHeight READ fixedHeight CONSTANT)
    Q_PROPERTY(bool placed READ isPlaced NOTIFY positionChanged)

public:
    static constexpr auto TOOLTIP_DIRECTION_TOP = u"top";
    static constexpr auto TOOLTIP_DIRECTION_TOP_LEFT = u"top left";
    static constexpr auto TOOLTIP_DIRECTION_TOP_RIGHT = u"top right";
    static constexpr auto TOOLTIP_DIRECTION_BOTTOM = u"bottom";
    static constexpr auto TOOLTIP_DIRECTION_LEFT = u"left";
    static constexpr auto TOOLTIP_DIRECTION_RIGHT = u"right";

    explicit CustomTooltip(qreal fixedHeight = 0, QObject *parent = nullptr);

    QString tooltipText() const { return m_tooltipText; }
    void setTooltipText(const QString &text);
    QString tooltipDirection() const { return m_tooltipDirection; }
    void setTooltipDirection(const QString &direction);
    QString text() const { return {}; }
    void setText(const QString &) {}

    QPointF position() const { return m_position; }
    qreal x() const { return m_position.x(); }
    qreal y() const { return m_position.y(); }
    void setPosition(QPointF position);
    bool isPlaced() const { return m_placed; }
    qreal fixedHeight() const { return m_fixedHeight; }
    QSizeF size() const { return m_size; }

    // From the skin: the size the tip is drawn at, once it is known.
    Q_INVOKABLE void setMeasuredSize(qreal width, qreal height);
    // From the skin: a press on the tip.
    Q_INVOKABLE void press();
    // From the skin: whether a pointer rests on the tip.
    Q_INVOKABLE void setHovered(bool hovered);
    bool isHovered() const { return m_hovered; }

Q_SIGNALS:
    void tooltipTextChanged();
    void tooltipDirectionChanged();
    void positionChanged();
    void measured();
    void pressed();
    void hoveredChanged();

private:
    QString m_tooltipText;
    QString m_tooltipDirection = QString::fromUtf16(TOOLTIP_DIRECTION_TOP);
    QPointF m_position;
    QSizeF m_size;
    qreal m_fixedHeight = 0;
    bool m_placed = false;
    bool m_hovered = false;
};

} // namespace controls
