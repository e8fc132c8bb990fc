#pragma once

// Reads the outline records of shapes and glyphs and resolves them into
// paintable paths. The records say, edge by edge, which fill lies on either
// side; this turns that into closed contours per fill style and open
// polylines per line style, once, when the document is read.

#include "platform/swf/BitReader.h"
#include "platform/swf/Types.h"

#include <QString>

namespace swf {

struct ShapeLimits
{
    int maxRecords = 1 << 20; // edge and style-change records of one shape
};

// `shapeVersion` is 1..4 for the four shape tags. Returns an empty string on
// success, else why the records cannot be read.
QString readShape(BitReader &in, int shapeVersion, Shape &out, const ShapeLimits &limits = {});

// One glyph of an embedded font: the outline of its only fill, in font units.
QString readGlyph(BitReader &in, QPainterPath &out, const ShapeLimits &limits = {});

} // namespace swf
