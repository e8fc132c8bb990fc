#pragma once

// Draws the pages of a document from their outlines at any pixel size, with
// antialiasing, onto a QImage. A Renderer only reads its document, so one
// can draw on a worker thread while others draw elsewhere.

#include "platform/swf/Document.h"

#include <QImage>
#include <QPainter>

#include <memory>

namespace swf {

class Renderer
{
public:
    static constexpr int maxWidth = 8192;

    explicit Renderer(std::shared_ptr<const Document> document);

    const Document &document() const { return *m_document; }
    int pageCount() const { return m_document->frameCount(); }
    // The size of a page `width` pixels wide, at the stage's aspect ratio.
    QSize pageSize(int width) const;
    // Page `page`, counted from 1; a null image for a page that is not there, a
    // width outside 1..maxWidth, or a page that would be taller than maxWidth.
    QImage render(int page, int width) const;
    // Draws page `page` with `toDevice` mapping stage twips to the painter's device.
    void paint(QPainter &painter, int page, const QTransform &toDevice) const;

private:
    // `depth` counts the sprites around a list; `budget` is what may still be
    // drawn of the page, so that sprites placing each other cannot multiply
    // without end.
    void drawList(QPainter &painter, const Frame &frame, const QTransform &transform, const ColorTransform &colour,
                  int depth, qint64 &budget) const;
    void drawCharacter(QPainter &painter, quint16 id, const QTransform &transform, const ColorTransform &colour,
                       int depth, qint64 &budget) const;
    void drawShape(QPainter &painter, const Shape &shape, const QTransform &transform,
                   const ColorTransform &colour) const;
    void fill(QPainter &painter, const QPainterPath &path, const FillStyle &style, const ColorTransform &colour) const;
    QBrush brush(const FillStyle &style, const ColorTransform &colour) const;
    // The area a character covers, for use as a mask.
    QPainterPath outline(quint16 id, int depth, qint64 &budget) const;

    std::shared_ptr<const Document> m_document;
};

} // namespace swf
