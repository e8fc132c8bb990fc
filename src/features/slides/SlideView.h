#pragma once

// Draws the loader's current page, fitted into the item and centred, and
// tells the loader the width in device pixels at which to draw pages, so a
// page is drawn once at the size it is shown.

#include "PDF2SWFLoader.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace slides {

// The largest rectangle of `content`'s shape inside `box`, centred; empty for an empty content or box.
QRectF fitInside(QSizeF content, QRectF box);

class SlideView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(slides::PDF2SWFLoader *loader READ loader WRITE setLoader NOTIFY loaderChanged)

public:
    explicit SlideView(QQuickItem *parent = nullptr);

    PDF2SWFLoader *loader() const { return m_loader; }
    void setLoader(PDF2SWFLoader *loader);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void loaderChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void updateViewWidth();

    QPointer<PDF2SWFLoader> m_loader;
};

} // namespace slides
