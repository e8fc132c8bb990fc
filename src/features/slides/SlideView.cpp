/*
 * Paints the loader's current page image, centred and undistorted, and tells the loader how wide
 * to draw it. A change of size, window, pixel ratio or document leads to updateViewWidth; the
 * loader later answers with pageImageChanged, which schedules a repaint.
 */
#include "SlideView.h"

#include <QPainter>
#include <QQuickWindow>

#include <cmath>

namespace slides {

// The smaller of the two ratios keeps all the content inside: 800 by 600 in a box of 1000 by 600
// gives scale 1 and a margin of 100 on each side.
QRectF fitInside(QSizeF content, QRectF box)
{
    if (content.isEmpty() || box.isEmpty())
        return {};
    const double scale = std::min(box.width() / content.width(), box.height() / content.height());
    const QSizeF size = content * scale;
    return {box.x() + (box.width() - size.width()) / 2,
            box.y() + (box.height() - size.height()) / 2,
            size.width(),
            size.height()};
}

SlideView::SlideView(QQuickItem *parent) : QQuickPaintedItem(parent) {}

void SlideView::setLoader(PDF2SWFLoader *loader)
{
    if (loader == m_loader)
        return;
    // Otherwise the former loader would go on triggering repaints and width updates here.
    if (m_loader)
        m_loader->disconnect(this);
    m_loader = loader;
    if (m_loader) {
        connect(m_loader, &PDF2SWFLoader::pageImageChanged, this, [this] { update(); });
        connect(m_loader, &PDF2SWFLoader::documentChanged, this, &SlideView::updateViewWidth);
    }
    updateViewWidth();
    update();
    Q_EMIT loaderChanged();
}

void SlideView::paint(QPainter *painter)
{
    if (!m_loader)
        return;
    const QImage image = m_loader->pageImage();
    if (image.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(fitInside(image.size(), boundingRect()), image);
}

void SlideView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    updateViewWidth();
}

void SlideView::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange)
        updateViewWidth();
}

void SlideView::updateViewWidth()
{
    if (!m_loader)
        return;
    // The page is as wide as the view allows at the document's shape.
    const QSizeF slide(m_loader->slideWidth(), m_loader->slideHeight());
    const QRectF shown = fitInside(slide, boundingRect());
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Device pixels, not item units: 800 wide at ratio 1.5 asks for 1200. With no document the
    // width is 0, for which the loader draws nothing.
    m_loader->setViewWidth(int(std::lround(shown.width() * ratio)));
}

} // namespace slides
