/*
 * Applies and chains colour transforms, channel by channel, and merges the fills of a shape into
 * one area.
 */
#include "platform/swf/Types.h"

#include <algorithm>
#include <cmath>

namespace swf {

namespace {

int channel(float value, float multiply, float add)
{
    // Clamped after the offset is added: 200 * 2 - 200 stays 200, where clamping the product first
    // would give 55.
    return std::clamp(int(std::lround(value * multiply + add)), 0, 255);
}

} // namespace

QColor ColorTransform::apply(const QColor &colour) const
{
    if (isIdentity())
        return colour;
    return QColor(channel(colour.red(), multiply[0], add[0]),
                  channel(colour.green(), multiply[1], add[1]),
                  channel(colour.blue(), multiply[2], add[2]),
                  channel(colour.alpha(), multiply[3], add[3]));
}

QRgb ColorTransform::applyPremultiplied(QRgb pixel) const
{
    // Factors and offsets apply to plain colours, so the alpha is divided out first and multiplied
    // back in with its new value.
    const QColor plain = apply(QColor::fromRgba(qUnpremultiply(pixel)));
    return qPremultiply(plain.rgba());
}

ColorTransform ColorTransform::after(const ColorTransform &inner) const
{
    ColorTransform combined;
    for (int i = 0; i < 4; ++i) {
        combined.multiply[i] = inner.multiply[i] * multiply[i];
        // The outer factor scales the inner offset too: x0.5 +10 followed by x2 +20 becomes x1
        // +40, and 100 gives 140 either way.
        combined.add[i] = inner.add[i] * multiply[i] + add[i];
    }
    return combined;
}

QPainterPath Shape::outline() const
{
    QPainterPath all;
    bool first = true;
    for (const ShapeGroup &group : groups) {
        for (const ShapeFill &fill : group.fills) {
            // United rather than appended, as overlapping fills could cancel out under the
            // odd-even rule.
            if (first)
                all = fill.path;
            else
                all = all.united(fill.path);
            first = false;
        }
    }
    return all;
}

} // namespace swf
