#pragma once

// Writes the paged movie documents that the clients' slide viewers read: one
// frame a page, each frame one rectangle filled with the page's JPEG picture,
// fitted into the stage and centred. The stage takes the first page's size.

#include <QByteArray>
#include <QList>
#include <QSize>

namespace service {

struct PagePicture
{
    QByteArray jpeg; // one whole JPEG stream
    QSize size;      // its pixels
};

// Empty when there is no page or a page has no size.
QByteArray writePagedDocument(const QList<PagePicture> &pages);

} // namespace service
