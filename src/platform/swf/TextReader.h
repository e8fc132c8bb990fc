#pragma once

// Embedded fonts and the static texts drawn with them. A text becomes runs of
// glyph outlines when it is read, so drawing it is filling a few paths.

#include "platform/swf/BitReader.h"
#include "platform/swf/ShapeReader.h"
#include "platform/swf/Types.h"

#include <functional>

namespace swf {

struct Font
{
    std::vector<QPainterPath> glyphs;
    // Glyphs are drawn on a square of this many units: 1024, or 20480 for the
    // third font tag, whose outlines are twenty times finer.
    double emSize = 1024;
};

// `version` is 1, 2 or 3 for the three font tags; the reader is past the id.
QString readFont(BitReader &in, int version, Font &out, const ShapeLimits &limits = {});

using FontLookup = std::function<const Font *(quint16 id)>;

// `version` is 1 or 2 (colours with alpha); the reader is past the id. Glyphs
// of unknown fonts are left out.
QString readText(BitReader &in, int version, const FontLookup &fonts, Text &out);

} // namespace swf
