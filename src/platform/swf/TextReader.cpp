/*
 * Reads embedded fonts into glyph outlines and static text into coloured paths placed in the
 * text's own space. readFont works out where each glyph's data begins and ends, and readGlyphs
 * passes these slices to the glyph reader one at a time. readText later gets such fonts through a
 * lookup function, scales their outlines to the text height and advances a pen from glyph to
 * glyph.
 */
#include "platform/swf/TextReader.h"

using namespace Qt::StringLiterals;

namespace swf {

namespace {

QString readGlyphs(QByteArrayView table, const std::vector<quint32> &offsets, quint32 end, Font &out,
                   const ShapeLimits &limits)
{
    out.glyphs.resize(offsets.size());
    for (size_t i = 0; i < offsets.size(); ++i) {
        const quint32 from = offsets[i];
        // A glyph ends where the next one starts, and the last at `end`. Offsets that run
        // backwards are refused, since the slice length would wrap around.
        const quint32 to = i + 1 < offsets.size() ? offsets[i + 1] : end;
        if (from > to || to > quint32(table.size()))
            return u"glyph %1 lies outside the font"_s.arg(i);
        BitReader glyph(table.sliced(from, to - from));
        if (QString error = readGlyph(glyph, out.glyphs[i], limits); !error.isEmpty())
            return u"glyph %1: %2"_s.arg(i).arg(error);
    }
    return {};
}

} // namespace

QString readFont(BitReader &in, int version, Font &out, const ShapeLimits &limits)
{
    if (version == 1) {
        const QByteArrayView table = in.rest();
        BitReader offsets(table);
        out.emSize = 1024;
        if (table.isEmpty())
            return {};
        const quint16 first = offsets.u16();
        // The glyphs directly follow the offsets, so the first offset is also the size of the
        // offset table: 6 means three offsets of two bytes. It must therefore be even and at least
        // 2.
        if (offsets.failed() || first < 2 || first % 2 != 0 || first > table.size())
            return u"a damaged glyph table"_s;
        std::vector<quint32> starts(first / 2);
        starts.front() = first;
        // These reads stay inside the table, because `first` bytes were checked to be there.
        for (size_t i = 1; i < starts.size(); ++i)
            starts[i] = offsets.u16();
        return readGlyphs(table, starts, quint32(table.size()), out, limits);
    }

    const quint8 flags = in.u8();
    in.u8();           // language
    in.bytes(in.u8()); // name
    const quint16 count = in.u16();
    if (in.failed())
        return u"the data ends inside the font's header"_s;
    const bool wideOffsets = flags & 0x08;
    const QByteArrayView table = in.rest();
    BitReader offsets(table);
    if (!offsets.fits(count, wideOffsets ? 32 : 16))
        return u"more glyphs than the data holds"_s;
    // Offsets count from the start of this table, not from the start of the font.
    std::vector<quint32> starts(count);
    for (quint32 &start : starts)
        start = wideOffsets ? offsets.u32() : offsets.u16();
    // The code table follows the glyphs; a font without glyphs may leave its offset out.
    const quint32 codeTable = count == 0 ? 0 : wideOffsets ? offsets.u32() : offsets.u16();
    if (offsets.failed())
        return u"the data ends inside the glyph offsets"_s;
    out.emSize = version == 3 ? 20480 : 1024;
    return readGlyphs(table, starts, codeTable, out, limits);
}

QString readText(BitReader &in, int version, const FontLookup &fonts, Text &out)
{
    out.bounds = in.rect();
    out.matrix = in.matrix();
    const int glyphBits = in.u8();
    const int advanceBits = in.u8();
    if (glyphBits > 32 || advanceBits > 32)
        return u"glyph fields wider than 32 bits"_s;

    // These values carry over from record to record; a record sets only what its flags name. The
    // font is kept as a pointer, so it must stay in place until the text is read.
    const Font *font = nullptr;
    double height = 0;
    QColor colour(Qt::black);
    double x = 0, y = 0;
    for (;;) {
        const quint8 flags = in.u8();
        // Tested before the end mark, so that data cut short is not taken for a proper end.
        if (in.failed())
            return u"the data ends inside the text records"_s;
        if (flags == 0)
            break;
        if (!(flags & 0x80))
            return u"a text record of unknown type"_s;
        if (flags & 0x08)
            font = fonts(in.u16());
        if (flags & 0x04)
            colour = version == 2 ? in.rgba() : in.rgb();
        if (flags & 0x01)
            x = in.s16();
        if (flags & 0x02)
            y = in.s16();
        if (flags & 0x08)
            height = in.u16();
        const int count = in.u8();
        Text::Run run{colour, {}};
        // Maps font units to the text height: at height 240 and an em of 1024, a point at 512
        // lands at 120. Without a font the glyphs are skipped, but their fields are still read and
        // the pen still advances.
        const double scale = font ? height / font->emSize : 0;
        for (int i = 0; i < count; ++i) {
            const quint32 index = in.ub(glyphBits);
            const qint32 advance = in.sb(advanceBits);
            if (font && index < font->glyphs.size() && !font->glyphs[index].isEmpty())
                run.path.addPath(QTransform(scale, 0, 0, scale, x, y).map(font->glyphs[index]));
            x += advance;
        }
        in.align();
        if (in.failed())
            return u"the data ends inside the glyphs"_s;
        if (!run.path.isEmpty())
            out.runs.push_back(std::move(run));
    }
    return {};
}

} // namespace swf
