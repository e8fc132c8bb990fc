/*
 * Turns one frame of a document into painter calls. render() prepares an image and a
 * stage-to-pixel transform for paint(), which walks the frame's display list; sprites lead back
 * into drawList() with their own list, while shapes and text end in path fills and strokes.
 * Matrices and colour transforms are combined on the way down, and one object budget is passed by
 * reference through the whole page, masks included. Nothing is stored between calls.
 */
#include "platform/swf/Renderer.h"

#include "platform/swf/Logging.h"

#include <cmath>

namespace swf {

namespace {

// Merges several lambdas into one visitor. No catch-all is passed below, so a new kind of
// character fails to compile until each visit handles it.
template <class... Ts>
struct Overloaded : Ts...
{
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

QImage transformed(const QImage &image, const ColorTransform &colour)
{
    QImage copy = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < copy.height(); ++y) {
        // scanLine() detaches the copy from the source, so the document's own picture stays
        // unchanged even when the conversion had nothing to convert.
        auto *line = reinterpret_cast<QRgb *>(copy.scanLine(y));
        for (int x = 0; x < copy.width(); ++x)
            line[x] = colour.applyPremultiplied(line[x]);
    }
    return copy;
}

} // namespace

Renderer::Renderer(std::shared_ptr<const Document> document) : m_document(std::move(document)) {}

QSize Renderer::pageSize(int width) const
{
    const QRectF stage = m_document->stage();
    // A stage of 11000 by 8000 at width 800 gives 581.8, rounded to 582; a very flat stage still
    // gets one row.
    return QSize(width, std::max(1, int(std::lround(width * stage.height() / stage.width()))));
}

QImage Renderer::render(int page, int width) const
{
    if (page < 1 || page > pageCount() || width < 1 || width > maxWidth)
        return {};
    const QSize size = pageSize(width);
    // The width check alone does not bound the height: a stage twice as tall as wide would need
    // 10000 rows at width 5000.
    if (size.height() > maxWidth)
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(m_document->background());
    QPainter painter(&image);
    const QRectF stage = m_document->stage();
    // The stage fills the picture to its last row: with the height rounded to
    // whole pixels, one scale for both axes would leave a sliver of the
    // background along the bottom edge.
    paint(painter,
          page,
          QTransform::fromTranslate(-stage.left(), -stage.top()) *
              QTransform::fromScale(width / stage.width(), size.height() / stage.height()));
    return image;
}

// `toDevice` must be the complete mapping, because drawing replaces the painter's transform
// instead of adding to it. The hints, pen and transform set here are left on the painter.
void Renderer::paint(QPainter &painter, int page, const QTransform &toDevice) const
{
    if (page < 1 || page > pageCount())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    // Falls below zero only when an object has been refused, so a page holding exactly the limit
    // gives no warning.
    qint64 budget = m_document->limits().maxDrawnObjects;
    drawList(painter, m_document->frame(page - 1), toDevice, {}, 0, budget);
    if (budget < 0)
        qCWarning(lcSwf) << "page" << page << "holds more than" << m_document->limits().maxDrawnObjects
                         << "objects; the rest is left out";
}

// Relies on the objects being in ascending depth. A mask at depth 2 with clipDepth 5 clips what
// lies at 3 to 5, and the first object at 6 or above lifts it.
void Renderer::drawList(QPainter &painter, const Frame &frame, const QTransform &transform,
                        const ColorTransform &colour, int depth, qint64 &budget) const
{
    // Masks in force, by the last depth each covers; nested masks intersect.
    std::vector<quint16> masks;
    for (const Placement &object : frame.objects) {
        if (--budget < 0)
            break;
        while (!masks.empty() && object.depth > masks.back()) {
            painter.restore();
            masks.pop_back();
        }
        // The left matrix applies first: from the object's own space to its parent's, then on to
        // the device.
        const QTransform toDevice = object.matrix * transform;
        if (object.clipDepth) {
            // Saved before the transform and clip change, so one restore() undoes both. The mask
            // itself is not painted.
            painter.save();
            painter.setTransform(toDevice);
            painter.setClipPath(outline(object.characterId, depth, budget), Qt::IntersectClip);
            masks.push_back(object.clipDepth);
            continue;
        }
        if (object.visible)
            drawCharacter(painter, object.characterId, toDevice, object.colour.after(colour), depth, budget);
    }
    // Masks that reach past the last object, or were cut off by the budget, are still in force.
    // Lifting them keeps a sprite's clip from leaking into the list around it.
    for (size_t i = 0; i < masks.size(); ++i)
        painter.restore();
}

void Renderer::drawCharacter(QPainter &painter, quint16 id, const QTransform &transform, const ColorTransform &colour,
                             int depth, qint64 &budget) const
{
    const Character *character = m_document->character(id);
    if (!character) {
        qCDebug(lcSwf) << "placed character" << id << "is not defined";
        return;
    }
    std::visit(Overloaded{
                   [](const Inert &) {},
                   [&](const Shape &shape) { drawShape(painter, shape, transform, colour); },
                   [&](const Text &text) {
                       painter.setTransform(text.matrix * transform);
                       for (const Text::Run &run : text.runs)
                           painter.fillPath(run.path, colour.apply(run.colour));
                   },
                   [&](const Sprite &sprite) {
                       // The page's own list has depth 0, so maxSpriteDepth is the number of
                       // sprites that can be nested; this also ends sprites that contain
                       // themselves.
                       if (depth >= m_document->limits().maxSpriteDepth) {
                           qCWarning(lcSwf) << "sprite" << id << "nested too deeply";
                           return;
                       }
                       // A page is still: a sprite shows its first frame.
                       if (!sprite.frames.empty())
                           drawList(painter, sprite.frames.front(), transform, colour, depth + 1, budget);
                   },
               },
               *character);
}

namespace {
// The narrowest a drawn line gets, in device pixels: thinner ones would all but vanish.
constexpr double kThinnestLinePixels = 1.0 / 3;
} // namespace

void Renderer::drawShape(QPainter &painter, const Shape &shape, const QTransform &transform,
                         const ColorTransform &colour) const
{
    painter.setTransform(transform);
    // Later groups cover earlier ones, and within a group the lines are drawn after the areas so
    // that they lie on top. Style numbers index the group's own tables and must be within them.
    for (const ShapeGroup &group : shape.groups) {
        for (const ShapeFill &area : group.fills)
            fill(painter, area.path, group.fillStyles[size_t(area.style)], colour);
        for (const ShapeStroke &stroke : group.strokes) {
            const LineStyle &style = group.lineStyles[size_t(stroke.style)];
            QPen pen(style.hasFill ? brush(style.fill, colour) : QBrush(colour.apply(style.colour)),
                     style.width,
                     Qt::SolidLine,
                     style.cap,
                     style.join);
            pen.setMiterLimit(style.miterLimit);
            // Tested first, since a width of zero means one device pixel, not the thinnest line of
            // the next branch.
            if (style.width <= 0) {
                pen.setWidthF(1);
                pen.setCosmetic(true);
            } else if (const double pixels = style.width * std::sqrt(std::abs(transform.determinant()));
                       pixels < kThinnestLinePixels) {
                // Viewers of the same documents keep the thinnest lines in sight.
                pen.setWidthF(kThinnestLinePixels);
                pen.setCosmetic(true);
            }
            painter.strokePath(stroke.path, pen);
        }
    }
}

// Pictures need painter settings that a brush cannot carry, which is why they are handled apart
// from colours and gradients.
void Renderer::fill(QPainter &painter, const QPainterPath &path, const FillStyle &style,
                    const ColorTransform &colour) const
{
    if (style.kind != FillStyle::Kind::Bitmap) {
        painter.fillPath(path, brush(style, colour));
        return;
    }
    const bool opacityOnly = colour.isAlphaOnly();
    // Pictures enlarged four times or more show their pixels, as document
    // viewers draw them; smaller ones are smoothed where the file asks for it.
    const QTransform toDevice = style.matrix * painter.worldTransform();
    // A picture matrix scaling by 20 under a painter scale of 0.25 enlarges five times, so its
    // pixels are left sharp.
    const double enlargement = std::sqrt(std::abs(toDevice.determinant()));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, style.smooth && enlargement < 4);
    // A change of opacity alone is left to the painter, which spares copying the picture and
    // recolouring each pixel. The brush then gets an empty colour transform so that the opacity is
    // not applied twice.
    if (opacityOnly && colour.multiply[3] != 1) {
        painter.save();
        painter.setOpacity(painter.opacity() * std::clamp(colour.multiply[3], 0.0f, 1.0f));
        painter.fillPath(path, brush(style, {}));
        painter.restore();
    } else {
        painter.fillPath(path, brush(style, colour));
    }
    // paint() sets this hint once for the page, so it has to be put back for what follows.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

// A missing picture or a gradient without stops gives no brush, so the area stays unpainted.
// Strokes come here directly, without the smoothing choice made in fill().
QBrush Renderer::brush(const FillStyle &style, const ColorTransform &colour) const
{
    using Kind = FillStyle::Kind;
    if (style.kind == Kind::Solid)
        return colour.apply(style.colour);
    if (style.kind == Kind::Bitmap) {
        // A clipped picture is drawn with its border, which stands in for the
        // edge colours that continue past it.
        QImage image = style.repeat ? m_document->bitmap(style.bitmapId) : m_document->borderedBitmap(style.bitmapId);
        if (image.isNull())
            return Qt::NoBrush;
        if (!colour.isIdentity())
            image = transformed(image, colour);
        QBrush brush(image);
        // The border moves the picture's first pixel to (1, 1); shifting by -1 puts it back at the
        // origin before the style's matrix applies.
        brush.setTransform(style.repeat ? style.matrix : QTransform::fromTranslate(-1, -1) * style.matrix);
        return brush;
    }
    if (style.stops.isEmpty())
        return Qt::NoBrush;
    // One stop leaves nothing to blend, so it is a plain colour.
    if (style.stops.size() == 1)
        return colour.apply(style.stops.front().second);
    QGradientStops stops = style.stops;
    for (QGradientStop &stop : stops)
        stop.second = colour.apply(stop.second);
    // The gradient is laid out in a fixed square from -16384 to 16384, and the style's matrix
    // places it in the shape. The focal point is a fraction of the radius: 0.5 puts it at 8192.
    // Kinds other than linear are drawn as radial.
    QGradient gradient = style.kind == Kind::LinearGradient
        ? QGradient(QLinearGradient(-16384, 0, 16384, 0))
        : QGradient(QRadialGradient(QPointF(0, 0), 16384, QPointF(style.focalPoint * 16384, 0)));
    gradient.setStops(stops);
    gradient.setSpread(style.spread);
    QBrush brush(gradient);
    brush.setTransform(style.matrix);
    return brush;
}

// The path is in the character's own coordinates; the caller sets the transform that places it. An
// undefined character gives an empty path.
QPainterPath Renderer::outline(quint16 id, int depth, qint64 &budget) const
{
    const Character *character = m_document->character(id);
    if (!character)
        return {};
    return std::visit(Overloaded{
                          [](const Inert &) { return QPainterPath(); },
                          [](const Shape &shape) { return shape.outline(); },
                          [](const Text &text) {
                              QPainterPath all;
                              for (const Text::Run &run : text.runs)
                                  all.addPath(run.path);
                              return text.matrix.map(all);
                          },
                          [&](const Sprite &sprite) {
                              QPainterPath all;
                              if (depth >= m_document->limits().maxSpriteDepth || sprite.frames.empty())
                                  return all;
                              // As in drawing, only the first frame counts. Masks inside the
                              // sprite add no area and, being tested first, use no budget; once
                              // the budget is spent, further objects are left out of the path.
                              for (const Placement &object : sprite.frames.front().objects)
                                  if (!object.clipDepth && --budget >= 0)
                                      all.addPath(object.matrix.map(outline(object.characterId, depth + 1, budget)));
                              return all;
                          },
                      },
                      *character);
}

} // namespace swf
