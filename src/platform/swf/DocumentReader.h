#pragma once

// Walks the tags of an unpacked document body and fills a Document: the
// dictionary as characters are defined, and a copy of the display list at
// every shown frame, for the main timeline and for each sprite's own.

#include "platform/swf/Document.h"
#include "platform/swf/TextReader.h"

#include <map>

namespace swf {

class DocumentReader
{
public:
    DocumentReader(Document &document, const Limits &limits) : m_document(document), m_limits(limits) {}

    // `body` starts at the first tag. Damaged tags are logged and skipped;
    // what cannot be walked past ends in an error.
    Document::Result readTags(QByteArrayView body);

private:
    using DisplayList = std::map<quint16, Placement>;
    struct Tag
    {
        int code = 0;
        QByteArrayView body;
    };

    // Reads the tag at `in`'s position; false at the end or on failure (then `error` is set).
    bool nextTag(BitReader &in, Tag &tag, Document::Result &error);
    bool readTimeline(QByteArrayView body, std::vector<Frame> &frames, bool sprite, Document::Result &error);
    // Handles tags that change the display list; false when `tag` is not one.
    bool placeOrRemove(const Tag &tag, DisplayList &list);
    // A definition; returns why it was skipped, or nothing.
    QString define(const Tag &tag);
    QString defineBitmap(const Tag &tag);
    void addCharacter(quint16 id, Character &&character);
    // Readies outlines and pictures for drawing once everything is read.
    void prepareForDrawing();

    Document &m_document;
    Limits m_limits;
    QByteArray m_jpegTables;
    std::unordered_map<quint16, Font> m_fonts;
    qsizetype m_placements = 0;
};

} // namespace swf
