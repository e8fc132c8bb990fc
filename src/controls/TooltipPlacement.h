#pragma once

// Where a tooltip goes beside the control it explains. The pointer direction
// names the side of the tip that points at the control, so a "top" tip hangs
// below it. Pure arithmetic, in scene coordinates.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace controls {

enum class TooltipDirection { Top, TopLeft, TopRight, Bottom, Left, Right };

// "top", "top left", "top right", "bottom", "left", "right"; nullopt for anything else.
std::optional<TooltipDirection> parseTooltipDirection(const QString &text);
QString tooltipDirectionName(TooltipDirection direction);

struct TooltipOffsets
{
    qreal x = 0; // along the control, for "top left"
    qreal y = 0; // below the control's top edge, for "top" and "top left"
};

// The height a tip pointing left is given, so it sits centred beside a small button.
inline constexpr qreal kLeftTooltipHeight = 40;

// The tip's top-left corner for a control at `control` and a tip of `tip`
// size. A "left" tip is taken as kLeftTooltipHeight high. nullopt where the
// direction has no rule of its own ("right"): the tip stays where it was put.
std::optional<QPointF> placeTooltip(TooltipDirection direction, const QRectF &control, QSizeF tip,
                                    TooltipOffsets offsets);

} // namespace controls
