#pragma once

// A paged movie document, read once and never changed: its stage, the
// dictionary of characters and the display list of every frame. Each frame
// is one page. Reading runs no script and skips what it has no use for. Its
// outlines are made ready for drawing while it is read, so that renderers on
// several threads may share one document.

#include "platform/swf/Types.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <memory>
#include <variant>

namespace swf {

struct Limits
{
    qsizetype maxBytes = 256 << 20;    // the unpacked document
    qint64 maxBitmapPixels = 48 << 20; // one picture
    int maxBitmapSide = 16384;
    int maxShapeRecords = 1 << 20;     // one shape or glyph
    qsizetype maxPlacements = 1 << 20; // summed over every frame's display list
    int maxSpriteDepth = 8;            // sprites inside sprites, when drawn
    qint64 maxDrawnObjects = 1 << 18;  // objects drawn for one page, sprites' included
};

// A character placed on a frame. Buttons and edit fields carry nothing to
// draw here, but may be placed, so they are Inert.
struct Inert
{};
using Character = std::variant<Inert, Shape, Text, Sprite>;

class Document
{
public:
    enum class Error {
        None,
        Truncated,   // the file ends early
        Malformed,   // not a document, or damaged beyond reading
        Unsupported, // a compression this build cannot unpack
        TooLarge,    // past one of the limits
    };

    struct Result
    {
        std::shared_ptr<const Document> document; // null on failure
        Error error = Error::None;
        QString message; // why it failed, in words
    };

    static Result parse(QByteArrayView file, const Limits &limits = {});

    int version() const { return m_version; }
    bool compressed() const { return m_compressed; }
    // The stage in twips; pages are drawn at its aspect ratio.
    QRectF stage() const { return m_stage; }
    double frameRate() const { return m_frameRate; }
    QColor background() const { return m_background; }
    const Limits &limits() const { return m_limits; }

    int frameCount() const { return int(m_frames.size()); }
    // Counted from 0.
    const Frame &frame(int index) const { return m_frames.at(size_t(index)); }

    const Character *character(quint16 id) const;
    // A null image for an unknown id.
    QImage bitmap(quint16 id) const;
    // The picture with a border of one pixel that repeats its edge, so that a
    // smoothed picture ends in its own colours rather than those of the
    // opposite edge; what clipped bitmap fills draw. A null image for an unknown id.
    QImage borderedBitmap(quint16 id) const;

private:
    friend class DocumentReader;
    Document() = default;

    int m_version = 0;
    bool m_compressed = false;
    QRectF m_stage;
    double m_frameRate = 0;
    QColor m_background = Qt::white;
    Limits m_limits;
    std::vector<Frame> m_frames;
    std::unordered_map<quint16, Character> m_characters;
    struct Picture
    {
        QImage plain;    // kept while a repeating fill or nothing uses it
        QImage bordered; // made when a clipped fill uses it
    };
    QHash<quint16, Picture> m_bitmaps;
};

} // namespace swf
