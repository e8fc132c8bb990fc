/*
 * Translates direction names to enum values and back through one shared table, and works out a
 * tip's top-left corner from the control's rectangle, the tip's size and the offsets. No state is
 * kept between calls.
 */
#include "controls/TooltipPlacement.h"

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace controls {

namespace {

const std::array<std::pair<TooltipDirection, QStringView>, 6> &names()
{
    // The views point at string literals, so they stay valid for the whole run.
    static const std::array<std::pair<TooltipDirection, QStringView>, 6> table{{
        {TooltipDirection::Top, u"top"},
        {TooltipDirection::TopLeft, u"top left"},
        {TooltipDirection::TopRight, u"top right"},
        {TooltipDirection::Bottom, u"bottom"},
        {TooltipDirection::Left, u"left"},
        {TooltipDirection::Right, u"right"},
    }};
    return table;
}

// A "top right" tip always hangs this far below the control's top edge.
constexpr qreal kTopRightDrop = 48;

} // namespace

std::optional<TooltipDirection> parseTooltipDirection(const QString &text)
{
    for (const auto &[direction, name] : names()) {
        // The match is exact: "Top", or "top left" with two spaces, gives nullopt.
        if (text == name)
            return direction;
    }
    return std::nullopt;
}

QString tooltipDirectionName(TooltipDirection direction)
{
    for (const auto &[d, name] : names()) {
        if (d == direction)
            return name.toString();
    }
    return {};
}

std::optional<QPointF> placeTooltip(TooltipDirection direction, const QRectF &control, QSizeF tip,
                                    TooltipOffsets offsets)
{
    const qreal gx = control.x();
    const qreal gy = control.y();
    const qreal w = control.width();
    const qreal h = control.height();
    switch (direction) {
    case TooltipDirection::Top:
        // Centred across the control: at x 100, width 40 and tip width 60 the tip starts at 100 +
        // 20 - 30 = 90.
        return QPointF(gx + w / 2 - tip.width() / 2, gy + offsets.y);
    case TooltipDirection::TopLeft:
        return QPointF(gx + offsets.x, gy + offsets.y);
    case TooltipDirection::TopRight:
        // The tip's right edge lies at 80% of the control's width: x 100, width 50 and tip width
        // 60 give 100 + 40 - 60 = 80.
        return QPointF(gx + 0.8 * w - tip.width(), gy + kTopRightDrop);
    case TooltipDirection::Bottom:
        return QPointF(gx + w / 2 - tip.width() / 2, gy - tip.height());
    case TooltipDirection::Left:
        // For y 200 and height 20 this gives 200 + 10 - 20 = 190, so a tip 40 high is centred on
        // 210.
        return QPointF(gx + w + 4, gy + h / 2 - kLeftTooltipHeight / 2);
    case TooltipDirection::Right:
        break;
    }
    return std::nullopt;
}

} // namespace controls
