#pragma once

// The outside video service, played on loopback: its two player pages (with
// the service's own controls, and without for viewers), each exposing the
// player interface that the client drives, the one short video they play,
// and the metadata feed that tells a video's shape.

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponse;

namespace service {

class VideoHost
{
public:
    // The id of the one video the host has; its picture is wide (16:9).
    static constexpr const char *kVideoId = "VelmoraDemo";

    VideoHost();

    void addRoutes(QHttpServer &server);

    QHttpServerResponse playerPage(bool controls) const;
    QHttpServerResponse video(const QString &file, const QHttpServerRequest &request) const;
    QHttpServerResponse metadata(const QString &id) const;

private:
    QByteArray m_page;
    QByteArray m_video;
};

// The byte range that a Range header asks of `size` bytes: first and last,
// both included. None for no header; {-1, -1} for a range that cannot be served.
std::optional<std::pair<qint64, qint64>> byteRange(const QByteArray &header, qint64 size);

} // namespace service
