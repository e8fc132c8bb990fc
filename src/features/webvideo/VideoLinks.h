#pragma once

// The addresses of the outside video service and the video ids that go into
// them. An id comes from anybody who can write the meeting's slots, so it
// reaches no address and no player unless it is made of letters, digits,
// '-' and '_' alone.

#include <QString>
#include <QUrl>

namespace session {
struct Deployment;
}

namespace webvideo {

// Whether `id` may name a video: not empty, ASCII letters, digits, '-' and '_' only.
bool isValidVideoId(const QString &id);

struct VideoLinks
{
    static constexpr int kVideoIdLength = 11;

    QString playerOrigin;   // scheme and host of the players: "https://www.host.example"
    QString metadataOrigin; // scheme and host of the metadata feed
    QString webHost;        // the players' host without scheme, as links name it
    QString shortHost;      // the short links' host

    static VideoLinks fromDeployment(const session::Deployment &deployment);

    // The chromeless player, the same for every video.
    QUrl viewerPlayerUrl() const;
    // The player with the service's controls, for `id`; empty for an invalid id.
    QUrl presenterPlayerUrl(const QString &id) const;
    // The metadata lookup of `id`; empty for an invalid id.
    QUrl metadataUrl(const QString &id) const;

    // The id that a pasted watch-page or short link names, cut to the id's
    // length; empty when the text holds neither kind of link.
    QString videoIdFromLink(const QString &text) const;
    QString watchPrefix() const;
    QString shortLinkPrefix() const;
};

} // namespace webvideo
