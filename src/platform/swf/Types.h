#pragma once

// What a document holds once it is read: the characters of its dictionary and
// the display list of each frame. Geometry stays in twips (shapes, texts) or
// pixels (bitmaps) as in the file; the renderer maps it to the page.

#include <QColor>
#include <QGradientStops>
#include <QImage>
#include <QPainterPath>
#include <QTransform>

#include <array>
#include <vector>

namespace swf {

// A colour transform: each channel times a factor, plus an offset (0..255 scale).
struct ColorTransform
{
    std::array<float, 4> multiply{1, 1, 1, 1}; // red, green, blue, alpha
    std::array<float, 4> add{0, 0, 0, 0};

    bool isIdentity() const { return multiply == std::array<float, 4>{1, 1, 1, 1} && add == std::array<float, 4>{}; }
    // Only the alpha factor differs from the identity, so a painter opacity can stand in.
    bool isAlphaOnly() const
    {
        return multiply[0] == 1 && multiply[1] == 1 && multiply[2] == 1 && add == std::array<float, 4>{};
    }
    QColor apply(const QColor &colour) const;
    QRgb applyPremultiplied(QRgb pixel) const;
    // This transform applied after `inner`.
    ColorTransform after(const ColorTransform &inner) const;
};

struct FillStyle
{
    enum class Kind { Solid, LinearGradient, RadialGradient, FocalGradient, Bitmap };
    Kind kind = Kind::Solid;
    QColor colour;
    QTransform matrix; // gradient square (±16384) or bitmap pixels to shape twips
    QGradientStops stops;
    QGradient::Spread spread = QGradient::PadSpread;
    double focalPoint = 0; // -1..1 along the gradient's x axis
    quint16 bitmapId = 0;
    bool repeat = true;
    bool smooth = true;
};

struct LineStyle
{
    double width = 0; // twips; 0 is a hairline
    QColor colour;
    Qt::PenCapStyle cap = Qt::RoundCap;
    Qt::PenJoinStyle join = Qt::RoundJoin;
    double miterLimit = 3;
    bool hasFill = false;
    FillStyle fill;
};

// One resolved area of a shape: closed contours filled with one style.
struct ShapeFill
{
    int style = 0; // index into the group's fill styles
    QPainterPath path;
};

struct ShapeStroke
{
    int style = 0; // index into the group's line styles
    QPainterPath path;
};

// The styles of one run of a shape's records and what was drawn with them;
// a later run (new styles) paints over an earlier one, fills before strokes.
struct ShapeGroup
{
    std::vector<FillStyle> fillStyles;
    std::vector<LineStyle> lineStyles;
    std::vector<ShapeFill> fills;
    std::vector<ShapeStroke> strokes;
};

struct Shape
{
    QRectF bounds;
    std::vector<ShapeGroup> groups;
    // Every filled area at once, for use as a clip.
    QPainterPath outline() const;
};

// Static text: runs of glyph outlines in the text's space, each in one colour.
struct Text
{
    struct Run
    {
        QColor colour;
        QPainterPath path;
    };
    QRectF bounds;
    QTransform matrix;
    std::vector<Run> runs;
};

struct Placement
{
    quint16 depth = 0;
    quint16 characterId = 0;
    QTransform matrix;
    ColorTransform colour;
    quint16 clipDepth = 0; // non-zero: a mask for the depths above it, up to this one inclusive
    bool visible = true;
};

// A frame's display list, in depth order.
struct Frame
{
    std::vector<Placement> objects;
};

struct Sprite
{
    std::vector<Frame> frames;
};

} // namespace swf
