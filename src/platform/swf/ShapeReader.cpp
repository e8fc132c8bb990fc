/*
 * Decodes style tables and edge records from a bit stream into painter paths, grouped by the
 * styles in force. readShape and readGlyph each make one Builder, whose readRecords moves a pen,
 * files edges under the fills on their two sides and extends the path of the current line style.
 * finishGroup links the collected edges into contours and hands the group to the shape; it runs
 * whenever new styles arrive and once more at the end. An error travels up as a non-empty string.
 */
#include "platform/swf/ShapeReader.h"

#include <algorithm>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace swf {

namespace {

struct Edge
{
    QPoint from, control, to;
    bool curved = false;

    Edge reversed() const { return {to, control, from, curved}; }
};

// Packs x into the high half and y into the low. The step through quint32 keeps a negative y from
// spreading its sign bits over x: (1, -1) gives 0x00000001FFFFFFFF.
quint64 key(QPoint p) { return (quint64(quint32(p.x())) << 32) | quint32(p.y()); }

void addEdge(QPainterPath &path, const Edge &edge)
{
    if (edge.curved)
        path.quadTo(edge.control, edge.to);
    else
        path.lineTo(edge.to);
}

// Links the edges of one fill style, each with the fill on its right, into
// closed contours: from the end of an edge, go on with an unused edge that
// starts there.
QPainterPath linkContours(const std::vector<Edge> &edges, Qt::FillRule rule)
{
    std::unordered_multimap<quint64, size_t> starts;
    starts.reserve(edges.size());
    for (size_t i = 0; i < edges.size(); ++i)
        starts.emplace(key(edges[i].from), i);
    std::vector<bool> used(edges.size(), false);

    QPainterPath path;
    path.setFillRule(rule);
    // Each round opens a contour at the next edge not yet taken. The edges (0,0)-(9,0),
    // (9,0)-(9,9) and (9,9)-(0,0), in whatever order, become one closed triangle, and later rounds
    // skip them.
    for (size_t first = 0; first < edges.size(); ++first) {
        if (used[first])
            continue;
        const QPoint origin = edges[first].from;
        path.moveTo(origin);
        size_t current = first;
        for (;;) {
            used[current] = true;
            addEdge(path, edges[current]);
            const QPoint end = edges[current].to;
            // Tested before the lookup, so a contour ends the first time it is back at its origin,
            // even if another unused edge starts there; that edge is left for a later contour.
            if (end == origin) {
                path.closeSubpath();
                break;
            }
            auto [begin, last] = starts.equal_range(key(end));
            // Edges that opened a contour are still in the index, hence the test of `used`; those
            // reached by this lookup are erased below.
            auto next = std::find_if(begin, last, [&](const auto &entry) { return !used[entry.second]; });
            if (next == last)
                break; // an open contour; filling closes it
            current = next->second;
            starts.erase(next);
        }
    }
    return path;
}

// Holds the state of one shape or glyph while its records are read. The edge and line tables
// belong to the current styles and have one slot more than there are styles, since number 0 means
// none.
class Builder
{
public:
    Builder(BitReader &in, int version, const ShapeLimits &limits) : m_in(in), m_version(version), m_limits(limits) {}

    QString readStyles(ShapeGroup &group);
    QString readRecords(Shape &shape, Qt::FillRule rule);

private:
    QString readFillStyle(FillStyle &style);
    QString readLineStyle(LineStyle &style);
    void finishGroup(Shape &shape, Qt::FillRule rule);
    void startStrokeSegment(size_t style, QPoint from);

    BitReader &m_in;
    int m_version; // 0 for a glyph
    ShapeLimits m_limits;
    int m_fillBits = 0;
    int m_lineBits = 0;

    ShapeGroup m_group;
    std::vector<std::vector<Edge>> m_fillEdges; // by fill style number, 1-based
    struct Polyline
    {
        QPainterPath path;
        QPoint start, last;
        bool open = false;
    };
    std::vector<Polyline> m_lines; // by line style number, 1-based
};

QString Builder::readFillStyle(FillStyle &style)
{
    const quint8 type = m_in.u8();
    switch (type) {
    case 0x00:
        style.kind = FillStyle::Kind::Solid;
        style.colour = m_version >= 3 ? m_in.rgba() : m_in.rgb();
        break;
    case 0x10:
    case 0x12:
    case 0x13: {
        style.kind = type == 0x10 ? FillStyle::Kind::LinearGradient
            : type == 0x12        ? FillStyle::Kind::RadialGradient
                                  : FillStyle::Kind::FocalGradient;
        style.matrix = m_in.matrix();
        const quint32 spread = m_in.ub(2);
        m_in.ub(2); // interpolation in linear RGB: drawn in sRGB
        const quint32 count = m_in.ub(4);
        style.spread = spread == 1 ? QGradient::ReflectSpread
            : spread == 2          ? QGradient::RepeatSpread
                                   : QGradient::PadSpread;
        for (quint32 i = 0; i < count; ++i) {
            const double ratio = m_in.u8() / 255.0;
            const QColor colour = m_version >= 3 ? m_in.rgba() : m_in.rgb();
            style.stops.append({ratio, colour});
        }
        // A gradient needs its stops in rising order. The stable sort keeps stops of equal ratio
        // in file order, which decides the side each colour takes at a hard step.
        std::stable_sort(style.stops.begin(), style.stops.end(), [](const QGradientStop &a, const QGradientStop &b) {
            return a.first < b.first;
        });
        if (type == 0x13)
            style.focalPoint = std::clamp(m_in.fixed8(), -1.0, 1.0);
        break;
    }
    case 0x40:
    case 0x41:
    case 0x42:
    case 0x43:
        style.kind = FillStyle::Kind::Bitmap;
        style.bitmapId = m_in.u16();
        style.matrix = m_in.matrix();
        // Even types tile the bitmap and odd ones do not; the lower two are smoothed. So 0x43 is
        // neither repeated nor smoothed.
        style.repeat = (type & 1) == 0;
        style.smooth = type < 0x42;
        break;
    default:
        // The fields that follow depend on the type, so past an unknown one there is no telling
        // where the next style begins.
        return u"unknown fill style type %1"_s.arg(type);
    }
    return m_in.failed() ? u"the data ends inside a fill style"_s : QString();
}

QString Builder::readLineStyle(LineStyle &style)
{
    style.width = m_in.u16();
    if (m_version < 4) {
        style.colour = m_version >= 3 ? m_in.rgba() : m_in.rgb();
        return m_in.failed() ? u"the data ends inside a line style"_s : QString();
    }
    // Two bits can also hold 3, which has no style of its own; the fourth entry makes it round and
    // keeps the index inside the table.
    static constexpr Qt::PenCapStyle caps[] = {Qt::RoundCap, Qt::FlatCap, Qt::SquareCap, Qt::RoundCap};
    static constexpr Qt::PenJoinStyle joins[] = {Qt::RoundJoin, Qt::BevelJoin, Qt::MiterJoin, Qt::RoundJoin};
    style.cap = caps[m_in.ub(2)];
    const quint32 join = m_in.ub(2);
    style.join = joins[join];
    style.hasFill = m_in.ub(1);
    m_in.ub(4); // no horizontal or vertical scaling, pixel hinting: a page scales evenly
    m_in.ub(5);
    m_in.ub(1); // no close: contours are closed only where they meet themselves anyway
    m_in.ub(2); // end cap: one cap style serves both ends
    if (join == 2)
        style.miterLimit = m_in.fixed8();
    if (style.hasFill) {
        if (QString error = readFillStyle(style.fill); !error.isEmpty())
            return error;
        style.colour = style.fill.kind == FillStyle::Kind::Solid ? style.fill.colour : QColor(Qt::black);
    } else {
        style.colour = m_in.rgba();
    }
    return m_in.failed() ? u"the data ends inside a line style"_s : QString();
}

QString Builder::readStyles(ShapeGroup &group)
{
    quint32 fills = m_in.u8();
    // In version 1 a count of 255 is just that; later it announces a 16-bit count.
    if (fills == 0xFF && m_version >= 2)
        fills = m_in.u16();
    // Checked before the resize, at one byte per style, so that a false count cannot cause a large
    // allocation.
    if (!m_in.fits(fills, 8))
        return u"more fill styles than the data holds"_s;
    group.fillStyles.resize(fills);
    for (FillStyle &style : group.fillStyles)
        if (QString error = readFillStyle(style); !error.isEmpty())
            return error;
    quint32 lines = m_in.u8();
    if (lines == 0xFF)
        lines = m_in.u16();
    if (!m_in.fits(lines, 16))
        return u"more line styles than the data holds"_s;
    group.lineStyles.resize(lines);
    for (LineStyle &style : group.lineStyles)
        if (QString error = readLineStyle(style); !error.isEmpty())
            return error;
    m_fillBits = int(m_in.ub(4));
    m_lineBits = int(m_in.ub(4));
    m_fillEdges.assign(group.fillStyles.size() + 1, {});
    m_lines.assign(group.lineStyles.size() + 1, {});
    return m_in.failed() ? u"the data ends inside the styles"_s : QString();
}

// Goes on with the style's subpath if the edge starts where the last one ended, else begins
// another. A moveTo between two touching edges would put caps where a join belongs. A subpath that
// is back at its start has to be closed before the move, because closeSubpath acts on the current
// one.
void Builder::startStrokeSegment(size_t style, QPoint from)
{
    Polyline &line = m_lines[style];
    if (line.open && line.last == from)
        return;
    if (line.open && line.last == line.start)
        line.path.closeSubpath();
    line.path.moveTo(from);
    line.start = from;
    line.open = true;
}

// Slot i of the tables holds style i - 1. Styles that drew nothing leave no path, and a group
// without paths is dropped together with its styles. The reset at the end gives the next group a
// known empty state after the move.
void Builder::finishGroup(Shape &shape, Qt::FillRule rule)
{
    for (size_t i = 1; i < m_fillEdges.size(); ++i)
        if (!m_fillEdges[i].empty())
            m_group.fills.push_back({int(i - 1), linkContours(m_fillEdges[i], rule)});
    for (size_t i = 1; i < m_lines.size(); ++i) {
        Polyline &line = m_lines[i];
        if (!line.open)
            continue;
        // No later move will close the last subpath, so it is closed here; a square then gets a
        // join at its first corner instead of two caps.
        if (line.last == line.start)
            line.path.closeSubpath();
        m_group.strokes.push_back({int(i - 1), line.path});
    }
    if (!m_group.fills.empty() || !m_group.strokes.empty())
        shape.groups.push_back(std::move(m_group));
    m_group = {};
}

QString Builder::readRecords(Shape &shape, Qt::FillRule rule)
{
    if (m_version == 0) {
        // A glyph has one implicit fill and no lines.
        m_fillBits = int(m_in.ub(4));
        m_lineBits = int(m_in.ub(4));
        m_group.fillStyles.resize(1);
        // Slot 1 is the glyph's fill and lines have slot 0 alone, so the range checks below
        // discard all other numbers.
        m_fillEdges.assign(2, {});
        m_lines.assign(1, {});
    } else if (QString error = readStyles(m_group); !error.isEmpty()) {
        return error;
    }

    QPoint pen;
    quint32 fill0 = 0, fill1 = 0, line = 0;
    for (int records = 0;; ++records) {
        // The end record counts too: a limit of 3 allows two records and the end.
        if (records >= m_limits.maxRecords)
            return u"more than %1 shape records"_s.arg(m_limits.maxRecords);
        if (m_in.failed())
            return u"the data ends inside the shape records"_s;
        if (m_in.ub(1) == 0) {
            const quint32 flags = m_in.ub(5);
            if (flags == 0)
                break; // end of shape
            if (flags & 0x01) {
                // A move is measured from the shape's origin, not from the pen. x is read in a
                // statement of its own because C++ leaves the evaluation order of arguments open.
                const int bits = int(m_in.ub(5));
                const int x = m_in.sb(bits);
                pen = QPoint(x, m_in.sb(bits));
            }
            if (flags & 0x02)
                fill0 = m_in.ub(m_fillBits);
            if (flags & 0x04)
                fill1 = m_in.ub(m_fillBits);
            if (flags & 0x08)
                line = m_in.ub(m_lineBits);
            if (flags & 0x10) {
                if (m_version < 2)
                    return u"new styles in a shape that cannot have them"_s;
                // Has to come first, as readStyles overwrites the tables that the group is built
                // from.
                finishGroup(shape, rule);
                if (QString error = readStyles(m_group); !error.isEmpty())
                    return error;
                fill0 = fill1 = line = 0;
            }
            continue;
        }

        Edge edge;
        edge.from = pen;
        const bool straight = m_in.ub(1);
        // The stored width is two less than the real one: 5 means signed values of 7 bits, -64 to
        // 63.
        const int bits = int(m_in.ub(4)) + 2;
        if (straight) {
            QPoint delta;
            if (m_in.ub(1)) {
                delta.rx() = m_in.sb(bits);
                delta.ry() = m_in.sb(bits);
            } else if (m_in.ub(1)) {
                delta.ry() = m_in.sb(bits);
            } else {
                delta.rx() = m_in.sb(bits);
            }
            edge.to = pen + delta;
        } else {
            edge.curved = true;
            const int controlX = m_in.sb(bits);
            const int controlY = m_in.sb(bits);
            const int anchorX = m_in.sb(bits);
            const int anchorY = m_in.sb(bits);
            // The control point is relative to the pen, the end to the control point: from (100,
            // 0), offsets (20, 0) and (0, 20) give a control of (120, 0) and an end of (120, 20).
            edge.control = pen + QPoint(controlX, controlY);
            edge.to = edge.control + QPoint(anchorX, anchorY);
        }
        pen = edge.to;

        // A style number past the array draws nothing, as an absent one does.
        const bool hasFill0 = fill0 > 0 && fill0 < m_fillEdges.size();
        const bool hasFill1 = fill1 > 0 && fill1 < m_fillEdges.size();
        if (hasFill0 && hasFill1 && fill0 == fill1) {
            // The same fill on both sides: not a border of it.
        } else {
            // Fill 0 lies left of the edge and fill 1 right of it. Turning the edge round puts
            // fill 0 on its right too, as linkContours expects.
            if (hasFill0)
                m_fillEdges[fill0].push_back(edge.reversed());
            if (hasFill1)
                m_fillEdges[fill1].push_back(edge);
        }
        if (line > 0 && line < m_lines.size()) {
            startStrokeSegment(line, edge.from);
            addEdge(m_lines[line].path, edge);
            m_lines[line].last = edge.to;
        }
    }
    finishGroup(shape, rule);
    return {};
}

} // namespace

// After an error `out` may already hold the bounds and the groups finished so far.
QString readShape(BitReader &in, int shapeVersion, Shape &out, const ShapeLimits &limits)
{
    out.bounds = in.rect();
    Qt::FillRule rule = Qt::OddEvenFill;
    if (shapeVersion >= 4) {
        in.rect(); // the bounds without strokes
        const quint8 flags = in.u8();
        if (flags & 0x04)
            rule = Qt::WindingFill;
    }
    if (in.failed())
        return u"the data ends inside the shape's bounds"_s;
    Builder builder(in, shapeVersion, limits);
    return builder.readRecords(out, rule);
}

QString readGlyph(BitReader &in, QPainterPath &out, const ShapeLimits &limits)
{
    Shape shape;
    Builder builder(in, 0, limits);
    if (QString error = builder.readRecords(shape, Qt::OddEvenFill); !error.isEmpty())
        return error;
    // A glyph without edges, such as a space, has no group and yields an empty path.
    out = shape.groups.empty() || shape.groups.front().fills.empty() ? QPainterPath()
                                                                     : shape.groups.front().fills.front().path;
    return {};
}

} // namespace swf
