/*
 * Turns the tag stream of a document into its dictionary and its pages. readTimeline() takes the
 * tags one at a time: placements edit a running display list, each ShowFrame copies that list into
 * a frame, and definitions go to define(). Sprites run through the same loop with their own list,
 * but take no definitions. A damaged definition or placement costs only itself, while a broken tag
 * structure or too many placements ends the timeline. After a successful read, prepareForDrawing()
 * readies outlines and pictures for use from several threads.
 */
#include "platform/swf/DocumentReader.h"

#include "platform/swf/Bitmaps.h"
#include "platform/swf/Logging.h"
#include "platform/swf/ShapeReader.h"

#include <QPainter>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace swf {

namespace {

// The tag codes acted upon here; others are passed over in define().
enum TagCode {
    End = 0,
    ShowFrame = 1,
    DefineShape = 2,
    PlaceObject = 4,
    RemoveObject = 5,
    DefineBits = 6,
    DefineButton = 7,
    JpegTables = 8,
    SetBackgroundColor = 9,
    DefineFont = 10,
    DefineText = 11,
    DefineBitsLossless = 20,
    DefineBitsJpeg2 = 21,
    DefineShape2 = 22,
    PlaceObject2 = 26,
    RemoveObject2 = 28,
    DefineShape3 = 32,
    DefineText2 = 33,
    DefineButton2 = 34,
    DefineBitsJpeg3 = 35,
    DefineBitsLossless2 = 36,
    DefineEditText = 37,
    DefineSprite = 39,
    DefineFont2 = 48,
    PlaceObject3 = 70,
    DefineFont3 = 75,
    DefineShape4 = 83,
    DefineBitsJpeg4 = 90,
};

ColorTransform readColorTransform(BitReader &in, bool withAlpha)
{
    ColorTransform transform;
    in.align();
    // The flag for the added terms comes first, but the multipliers' values precede the added
    // ones.
    const bool hasAdd = in.ub(1);
    const bool hasMultiply = in.ub(1);
    const int bits = int(in.ub(4));
    const int channels = withAlpha ? 4 : 3;
    if (hasMultiply)
        for (int i = 0; i < channels; ++i)
            transform.multiply[i] = float(in.sb(bits)) / 256.0f;
    if (hasAdd)
        for (int i = 0; i < channels; ++i)
            transform.add[i] = float(in.sb(bits));
    in.align();
    return transform;
}

// Steps over the filter list of a placement, to reach the fields behind it.
void skipFilters(BitReader &in)
{
    // Each filter is a type byte and a body without a length, so the sizes have to be known here.
    const int count = in.u8();
    for (int i = 0; i < count && !in.failed(); ++i) {
        switch (in.u8()) {
        case 0:
            in.skip(23);
            break; // drop shadow
        case 1:
            in.skip(9);
            break; // blur
        case 2:
            in.skip(15);
            break; // glow
        case 3:
            in.skip(27);
            break; // bevel
        case 4:    // gradient glow and bevel
        case 7:
            // A count byte, 5 bytes for each colour and 19 fixed ones: three colours make 34 bytes
            // after the count.
            in.skip(in.u8() * 5 + 19);
            break;
        case 5: { // convolution
            const int columns = in.u8(), rows = in.u8();
            // A 3 x 3 matrix takes 8 + 36 + 5 = 49 bytes.
            in.skip(8 + 4 * columns * rows + 4 + 1);
            break;
        }
        case 6:
            in.skip(80);
            break; // colour matrix
        default:
            // The size of an unknown filter cannot be told, so the fields behind it are out of
            // reach; failing makes placeOrRemove() discard the placement.
            in.fail();
            break;
        }
    }
}

// Needs at least one pixel and 32-bit premultiplied rows, which is what the decoders in
// Bitmaps.cpp deliver.
QImage withBorder(const QImage &image)
{
    QImage bordered(image.width() + 2, image.height() + 2, QImage::Format_ARGB32_Premultiplied);
    const int w = image.width(), h = image.height();
    for (int y = 0; y < h + 2; ++y) {
        // Clamping repeats the edge rows: for a height of 2, rows 0 to 3 are taken from source
        // rows 0, 0, 1 and 1.
        const auto *from = reinterpret_cast<const QRgb *>(image.constScanLine(std::clamp(y - 1, 0, h - 1)));
        auto *to = reinterpret_cast<QRgb *>(bordered.scanLine(y));
        to[0] = from[0];
        std::copy(from, from + w, to + 1);
        to[w + 1] = from[w - 1];
    }
    return bordered;
}

} // namespace

// Returns false both at the end of the tags and on an error; the caller tells them apart by
// `error`.
bool DocumentReader::nextTag(BitReader &in, Tag &tag, Document::Result &error)
{
    if (in.remaining() < 2) {
        // Some writers leave out the closing tag; what was shown stays.
        return false;
    }
    const quint16 header = in.u16();
    // The upper ten bits are the code and the lower six the length: 0x0243 is code 9 with 3 bytes.
    // A length of 63 announces a 32-bit length instead.
    tag.code = header >> 6;
    qsizetype length = header & 0x3F;
    if (length == 0x3F)
        length = in.u32();
    if (in.failed() || length > in.remaining()) {
        error = {nullptr, Document::Error::Truncated, u"the file ends inside a tag"_s};
        return false;
    }
    // The body is a view, and `in` already stands at the next tag, so however a body is parsed,
    // the reader stays in step.
    tag.body = in.bytes(length);
    return tag.code != End;
}

Document::Result DocumentReader::readTags(QByteArrayView body)
{
    Document::Result result;
    if (readTimeline(body, m_document.m_frames, false, result))
        prepareForDrawing();
    return result;
}

void DocumentReader::prepareForDrawing()
{
    // Qt keeps lazily made data in a path the first time it is drawn. Drawing
    // every outline once now, on this thread, makes later drawing read-only.
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    painter.setRenderHint(QPainter::Antialiasing);
    // Ids of pictures drawn once with clipped edges and of those drawn repeating; one picture can
    // be in both sets.
    QSet<quint16> clipped, repeated;
    const auto bitmapUse = [&](const FillStyle &style) {
        if (style.kind == FillStyle::Kind::Bitmap)
            (style.repeat ? repeated : clipped).insert(style.bitmapId);
    };
    // Sprites need no work of their own: their placements name characters by id, and those are in
    // this same map.
    for (auto &[id, character] : m_document.m_characters) {
        if (const Shape *shape = std::get_if<Shape>(&character)) {
            for (const ShapeGroup &group : shape->groups) {
                for (const FillStyle &style : group.fillStyles)
                    bitmapUse(style);
                for (const LineStyle &style : group.lineStyles)
                    if (style.hasFill)
                        bitmapUse(style.fill);
                for (const ShapeFill &fill : group.fills)
                    painter.fillPath(fill.path, Qt::black);
                for (const ShapeStroke &stroke : group.strokes)
                    painter.strokePath(stroke.path, QPen(Qt::black));
            }
        } else if (const Text *text = std::get_if<Text>(&character)) {
            for (const Text::Run &run : text->runs)
                painter.fillPath(run.path, Qt::black);
        }
    }
    // This has to wait until every fill is known. A picture only clipped keeps the bordered copy,
    // one used both ways keeps both, and one that is only repeated or not used keeps the plain
    // one.
    for (auto picture = m_document.m_bitmaps.begin(); picture != m_document.m_bitmaps.end(); ++picture) {
        if (clipped.contains(picture.key()))
            picture->bordered = withBorder(picture->plain);
        if (!picture->bordered.isNull() && !repeated.contains(picture.key()))
            picture->plain = QImage(); // one copy of a large picture is enough
    }
}

bool DocumentReader::readTimeline(QByteArrayView body, std::vector<Frame> &frames, bool sprite, Document::Result &error)
{
    BitReader in(body);
    // The list carries over from frame to frame, so a tag only needs to state what changes.
    DisplayList list;
    bool changedSinceShown = false;
    Tag tag;
    while (nextTag(in, tag, error)) {
        if (tag.code == ShowFrame) {
            // The count is a member, shared by the main timeline and the sprites. It bounds the
            // copies, which a small file could multiply: 1000 objects over 2000 frames would make
            // 2,000,000. It is checked before the frame is copied.
            m_placements += qsizetype(list.size());
            if (m_placements > m_limits.maxPlacements) {
                error = {nullptr, Document::Error::TooLarge, u"more placed objects than allowed"_s};
                return false;
            }
            Frame frame;
            frame.objects.reserve(list.size());
            for (const auto &entry : list)
                frame.objects.push_back(entry.second);
            frames.push_back(std::move(frame));
            changedSinceShown = false;
            continue;
        }
        // Placements come before the sprite test because both kinds of timeline have them.
        if (placeOrRemove(tag, list)) {
            changedSinceShown = true;
            continue;
        }
        if (sprite)
            continue; // a sprite's own timeline holds nothing else that draws
        if (tag.code == SetBackgroundColor) {
            BitReader colour(tag.body);
            const QColor background = colour.rgb();
            // Reads past the end give zeros, so a short tag would otherwise turn the background
            // black.
            if (!colour.failed())
                m_document.m_background = background;
            continue;
        }
        if (const QString skipped = define(tag); !skipped.isEmpty())
            qCWarning(lcSwf) << "skipped tag" << tag.code << ":" << skipped;
    }
    // The loop also ends on a broken tag; the frames read until then do not count as success.
    if (error.error != Document::Error::None)
        return false;
    // Applies only when no frame was shown at all; changes after the last shown frame are dropped.
    if (frames.empty() && changedSinceShown) {
        // Objects placed but never shown: the one page they make.
        Frame frame;
        for (const auto &entry : list)
            frame.objects.push_back(entry.second);
        frames.push_back(std::move(frame));
    }
    return true;
}

// True means the tag was a placement or removal, even a damaged one that had no effect, so that
// readTimeline() does not pass it on to define().
bool DocumentReader::placeOrRemove(const Tag &tag, DisplayList &list)
{
    BitReader in(tag.body);
    switch (tag.code) {
    case RemoveObject:
        // The older form names the character before the depth; the depth alone decides what is
        // removed.
        in.u16();
        [[fallthrough]];
    case RemoveObject2: {
        const quint16 depth = in.u16();
        if (!in.failed())
            list.erase(depth);
        return true;
    }
    case PlaceObject: {
        Placement placement;
        placement.characterId = in.u16();
        placement.depth = in.u16();
        placement.matrix = in.matrix();
        if (in.failed()) {
            qCWarning(lcSwf) << "skipped a damaged placement";
            return true;
        }
        // The colour transform is optional and has no flag: it is there if bytes are left after
        // the matrix.
        if (!in.atEnd())
            placement.colour = readColorTransform(in, false);
        list[placement.depth] = placement;
        return true;
    }
    case PlaceObject2:
    case PlaceObject3: {
        const quint8 flags = in.u8();
        const quint8 more = tag.code == PlaceObject3 ? in.u8() : 0;
        const quint16 depth = in.u16();
        // This name stands before the character id, so it must be read past for the later fields
        // to line up.
        if (tag.code == PlaceObject3 && ((more & 0x08) || ((more & 0x10) && (flags & 0x02))))
            in.string(); // class name
        const bool move = flags & 0x01;
        const bool hasCharacter = flags & 0x02;
        auto existing = list.find(depth);
        if (move && !hasCharacter && existing == list.end())
            return true; // nothing there to change
        // A move starts from what is at that depth, so fields without a flag keep their values:
        // flags 0x05 change the matrix and leave character and colour alone. Without the move
        // flag, the object starts from defaults.
        Placement placement = move && existing != list.end() ? existing->second : Placement{};
        placement.depth = depth;
        // From here on the fields follow in file order, each present only if its flag is set.
        // Those with no use here must still be read, or the ones after them would be misread.
        if (hasCharacter)
            placement.characterId = in.u16();
        if (flags & 0x04)
            placement.matrix = in.matrix();
        if (flags & 0x08)
            placement.colour = readColorTransform(in, true);
        if (flags & 0x10)
            in.u16(); // morph ratio
        if (flags & 0x20)
            in.string(); // instance name
        if (flags & 0x40)
            placement.clipDepth = in.u16();
        if (tag.code == PlaceObject3) {
            if (more & 0x01)
                skipFilters(in);
            if (more & 0x02)
                in.u8(); // blend mode
            if (more & 0x04)
                in.u8(); // bitmap caching
            if ((more & 0x20) && !in.failed())
                placement.visible = in.u8() != 0;
        }
        // The list is changed only after the whole record was read, so damage leaves the object at
        // this depth as it was.
        if (in.failed()) {
            qCWarning(lcSwf) << "skipped a damaged placement at depth" << depth;
            return true;
        }
        list[depth] = placement;
        return true;
    }
    default:
        return false;
    }
}

// Shapes, texts, sprites and inert objects share this one id space; fonts and pictures have maps
// of their own.
void DocumentReader::addCharacter(quint16 id, Character &&character)
{
    // The first definition of an id is the one that counts.
    m_document.m_characters.try_emplace(id, std::move(character));
}

// Returns an empty string when the tag was taken in or has no use here, and otherwise the reason
// it was skipped, which readTimeline() logs before going on.
QString DocumentReader::define(const Tag &tag)
{
    BitReader in(tag.body);
    const ShapeLimits shapeLimits{m_limits.maxShapeRecords};
    switch (tag.code) {
    case DefineShape:
    case DefineShape2:
    case DefineShape3:
    case DefineShape4: {
        const quint16 id = in.u16();
        const int version = tag.code == DefineShape ? 1
            : tag.code == DefineShape2              ? 2
            : tag.code == DefineShape3              ? 3
                                                    : 4;
        Shape shape;
        // The shape is built aside and added only when complete, so no half-read one can be
        // placed.
        if (QString error = readShape(in, version, shape, shapeLimits); !error.isEmpty())
            return u"shape %1: %2"_s.arg(id).arg(error);
        addCharacter(id, std::move(shape));
        return {};
    }
    case DefineFont:
    case DefineFont2:
    case DefineFont3: {
        const quint16 id = in.u16();
        const int version = tag.code == DefineFont ? 1 : tag.code == DefineFont2 ? 2 : 3;
        Font font;
        if (QString error = readFont(in, version, font, shapeLimits); !error.isEmpty())
            return u"font %1: %2"_s.arg(id).arg(error);
        m_fonts.try_emplace(id, std::move(font));
        return {};
    }
    case DefineText:
    case DefineText2: {
        const quint16 id = in.u16();
        Text text;
        // A text finds only fonts defined ahead of it in the file; for others the lookup gives
        // null.
        const FontLookup fonts = [this](quint16 fontId) -> const Font * {
            const auto found = m_fonts.find(fontId);
            return found == m_fonts.end() ? nullptr : &found->second;
        };
        if (QString error = readText(in, tag.code == DefineText ? 1 : 2, fonts, text); !error.isEmpty())
            return u"text %1: %2"_s.arg(id).arg(error);
        addCharacter(id, std::move(text));
        return {};
    }
    case JpegTables:
        // The first tables count. They are copied and kept for the DefineBits tags that come
        // later.
        if (m_jpegTables.isEmpty())
            m_jpegTables = tag.body.toByteArray();
        return {};
    case DefineBits:
    case DefineBitsJpeg2:
    case DefineBitsJpeg3:
    case DefineBitsJpeg4:
    case DefineBitsLossless:
    case DefineBitsLossless2:
        return defineBitmap(tag);
    case DefineSprite: {
        const quint16 id = in.u16();
        in.u16(); // frame count: the shown frames tell
        Sprite sprite;
        Document::Result error;
        // The sprite has its own error result, so damage inside it skips the sprite, not the
        // document. m_placements is not wound back, however: a sprite that exceeds the limit also
        // stops the main timeline at its next ShowFrame.
        if (in.failed() || !readTimeline(in.rest(), sprite.frames, true, error))
            return u"sprite %1: %2"_s.arg(id).arg(error.message.isEmpty() ? u"too short"_s : error.message);
        addCharacter(id, std::move(sprite));
        return {};
    }
    case DefineButton:
    case DefineButton2:
    case DefineEditText: {
        const quint16 id = in.u16();
        // The id is still entered, so that a placement of it finds a character, if one that draws
        // nothing.
        if (!in.failed())
            addCharacter(id, Inert{});
        return {};
    }
    default:
        return {}; // scripts, symbol classes, metadata, font and text settings: nothing to draw
    }
}

QString DocumentReader::defineBitmap(const Tag &tag)
{
    BitReader in(tag.body);
    const quint16 id = in.u16();
    const BitmapLimits limits{m_limits.maxBitmapPixels, m_limits.maxBitmapSide};
    QString error;
    QImage image;
    switch (tag.code) {
    case DefineBits:
        image = decodePicture(m_jpegTables, in.rest(), limits, &error);
        break;
    case DefineBitsJpeg2:
        image = decodePicture({}, in.rest(), limits, &error);
        break;
    case DefineBitsJpeg3:
    case DefineBitsJpeg4: {
        // The offset is counted from the end of these header fields, so it is also the picture's
        // length: 1000 means 1000 bytes of picture, with the rest as the alpha plane.
        const quint32 alphaOffset = in.u32();
        if (tag.code == DefineBitsJpeg4)
            in.u16(); // deblocking strength
        if (in.failed() || alphaOffset > quint32(in.remaining())) {
            error = u"the alpha plane lies outside the tag"_s;
            break;
        }
        const QByteArrayView picture = in.bytes(alphaOffset);
        image = decodePictureWithAlpha(picture, in.rest(), limits, &error);
        break;
    }
    default:
        image = decodeLossless(in, tag.code == DefineBitsLossless ? 1 : 2, limits, &error);
        break;
    }
    if (in.failed() && error.isEmpty())
        error = u"the data ends inside the tag"_s;
    if (image.isNull())
        return u"picture %1: %2"_s.arg(id).arg(error);
    // As with characters, the first definition of an id stays. The bordered copy is left empty for
    // prepareForDrawing() to make if needed.
    if (!m_document.m_bitmaps.contains(id))
        m_document.m_bitmaps.insert(id, {image, {}});
    return {};
}

} // namespace swf
