/*
 * Serves a player page, one video and its metadata over HTTP. The page and the video are read from
 * the resources once, at construction, and requests for them are answered from memory. The routes
 * only pass on to the public handlers; video() leaves the Range header to byteRange(), whose three
 * outcomes (none, not servable, first and last) become the statuses 200, 416 and 206.
 */
#include "VideoHost.h"

#include "ServiceLog.h"

#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>

using namespace Qt::StringLiterals;
using Http = QHttpServerResponse::StatusCode;

namespace service {

namespace {

// A missing resource is logged and gives an empty array, so construction goes on; video() then
// answers 404.
QByteArray resource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcService) << "video host: missing" << path;
        return {};
    }
    return file.readAll();
}

QHttpServerResponse notFound() { return QHttpServerResponse("text/plain"_ba, "no such video\n"_ba, Http::NotFound); }

} // namespace

std::optional<std::pair<qint64, qint64>> byteRange(const QByteArray &header, qint64 size)
{
    if (header.isEmpty())
        return std::nullopt;
    const std::pair<qint64, qint64> unservable{-1, -1};
    // Several ranges in one header, units other than bytes and empty content are all refused here,
    // so the code below deals with one range of at least one byte.
    if (!header.startsWith("bytes=") || header.contains(',') || size <= 0)
        return unservable;
    const QByteArray wanted = header.mid(6).trimmed();
    const qsizetype dash = wanted.indexOf('-');
    if (dash < 0)
        return unservable;
    bool okFirst = false;
    bool okLast = false;
    const QByteArray firstText = wanted.left(dash);
    const QByteArray lastText = wanted.mid(dash + 1);
    if (firstText.isEmpty()) {
        // The last N bytes.
        const qint64 suffix = lastText.toLongLong(&okLast);
        // Of 2000 bytes, "bytes=-500" gives 1500 to 1999, and "bytes=-5000" is cut to the whole, 0
        // to 1999. A suffix of 0 asks for nothing and is refused.
        if (!okLast || suffix <= 0)
            return unservable;
        return std::pair{std::max<qint64>(0, size - suffix), size - 1};
    }
    const qint64 first = firstText.toLongLong(&okFirst);
    // An open end runs to the last byte: "bytes=1000-" of 2000 gives 1000 to 1999.
    qint64 last = lastText.isEmpty() ? size - 1 : lastText.toLongLong(&okLast);
    if (!okFirst || first < 0 || (!lastText.isEmpty() && !okLast) || first >= size || last < first)
        return unservable;
    // An end past the content is cut, not refused: "bytes=1900-9999" of 2000 gives 1900 to 1999.
    // Callers can thus rely on 0 <= first <= last < size.
    return std::pair{first, std::min(last, size - 1)};
}

VideoHost::VideoHost()
    : m_page(resource(u":/videohost/player.html"_s)), m_video(resource(u":/videohost/demo-video.webm"_s))
{}

// The handlers keep a pointer to this host, so it must outlive the server's use of the routes.
void VideoHost::addRoutes(QHttpServer &server)
{
    using Method = QHttpServerRequest::Method;
    server.route(u"/apiplayer"_s, Method::Get, [this] { return playerPage(false); });
    server.route(u"/v/<arg>"_s, Method::Get, [this](const QString &) {
        // The page is the same for every id: the client cues its video through the player.
        return playerPage(true);
    });
    server.route(u"/videos/<arg>"_s, Method::Get, [this](const QString &file, const QHttpServerRequest &request) {
        return video(file, request);
    });
    server.route(u"/feeds/api/videos/<arg>"_s, Method::Get, [this](const QString &id) { return metadata(id); });
}

QHttpServerResponse VideoHost::playerPage(bool controls) const
{
    // Works on a copy, since m_page must keep its mark for the next request, which may want the
    // other value.
    QByteArray page = m_page;
    page.replace("@CONTROLS@", controls ? "true" : "false");
    QHttpServerResponse response("text/html; charset=utf-8"_ba, page);
    response.addHeader("Cache-Control"_ba, "no-store"_ba);
    return response;
}

QHttpServerResponse VideoHost::video(const QString &file, const QHttpServerRequest &request) const
{
    // The name is only compared, never opened as a path.
    if (file != QString::fromLatin1(kVideoId) + u".webm"_s || m_video.isEmpty())
        return notFound();
    const qint64 size = m_video.size();
    const auto range = byteRange(request.value("Range"_ba), size);
    if (!range) {
        QHttpServerResponse whole("video/webm"_ba, m_video);
        whole.addHeader("Accept-Ranges"_ba, "bytes"_ba);
        return whole;
    }
    // {-1, -1} is the one result with a negative first byte. The reply names the full size, so
    // that the client can ask again within it.
    if (range->first < 0) {
        QHttpServerResponse refused("text/plain"_ba, QByteArray(), Http::RequestRangeNotSatisfiable);
        refused.addHeader("Content-Range"_ba, "bytes */" + QByteArray::number(size));
        return refused;
    }
    const auto [first, last] = *range;
    // Both ends are included, hence the one added: 1500 to 1999 is 500 bytes, announced as "bytes
    // 1500-1999/2000".
    QHttpServerResponse part("video/webm"_ba, m_video.mid(first, last - first + 1), Http::PartialContent);
    part.addHeader("Accept-Ranges"_ba, "bytes"_ba);
    part.addHeader("Content-Range"_ba,
                   "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/' +
                       QByteArray::number(size));
    return part;
}

QHttpServerResponse VideoHost::metadata(const QString &id) const
{
    if (id != QString::fromLatin1(kVideoId))
        return notFound();
    const QByteArray body =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<entry xmlns=\"http://www.w3.org/2005/Atom\" xmlns:v=\"urn:velmora:video\">\n"
        "  <title>Velmora test picture</title>\n"
        "  <v:group><v:duration seconds=\"60\"/><v:aspectRatio>widescreen</v:aspectRatio></v:group>\n"
        "</entry>\n"_ba;
    return QHttpServerResponse("application/atom+xml"_ba, body);
}

} // namespace service
