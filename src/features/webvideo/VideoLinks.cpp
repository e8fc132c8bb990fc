/*
 * Builds the video service's addresses from the deployment's hosts and finds video ids in pasted
 * links. fromDeployment() splits each configured host into an origin, used for the addresses to
 * load, and a bare host, used for the link prefixes to search for. Addresses that hold an id are
 * built only after isValidVideoId() has passed it.
 */
#include "VideoLinks.h"

#include "session/Deployment.h"

#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace webvideo {

namespace {

// "host", "http://host" or "https://host" → the origin and the bare host.
std::pair<QString, QString> splitHost(const QString &configured)
{
    for (const QString &scheme : {u"http://"_s, u"https://"_s}) {
        if (configured.startsWith(scheme)) {
            QString host = configured.mid(scheme.size());
            while (host.endsWith(u'/'))
                host.chop(1);
            return {scheme + host, host};
        }
    }
    return {u"https://"_s + configured, configured};
}

// `prefix` must occur in `text`. The id ends at the next occurrence of the prefix, so a link
// pasted twice in a row still gives one id, and at most 11 characters are kept.
QString idAfter(const QString &text, const QString &prefix)
{
    const qsizetype first = text.indexOf(prefix);
    const qsizetype start = first + prefix.size();
    const qsizetype second = text.indexOf(prefix, start);
    const QString between = second < 0 ? text.mid(start) : text.mid(start, second - start);
    return between.left(VideoLinks::kVideoIdLength);
}

} // namespace

bool isValidVideoId(const QString &id)
{
    if (id.isEmpty())
        return false;
    for (const QChar c : id) {
        // Compares ASCII ranges, since QChar's own letter and digit tests would admit other
        // scripts.
        const char16_t u = c.unicode();
        const bool ok =
            (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-' || u == u'_';
        if (!ok)
            return false;
    }
    return true;
}

VideoLinks VideoLinks::fromDeployment(const session::Deployment &deployment)
{
    VideoLinks links;
    auto [playerOrigin, webHost] = splitHost(deployment.videoHost);
    links.playerOrigin = playerOrigin;
    links.webHost = webHost;
    links.metadataOrigin = splitHost(deployment.videoMetadataHost).first;
    links.shortHost = splitHost(deployment.videoShortHost).second;
    return links;
}

QUrl VideoLinks::viewerPlayerUrl() const { return QUrl(playerOrigin + u"/apiplayer?version=3"_s); }

QUrl VideoLinks::presenterPlayerUrl(const QString &id) const
{
    if (!isValidVideoId(id))
        return {};
    return QUrl(playerOrigin + u"/v/"_s + id + u"?version=3&controls=1&modestbranding=1&rel=0&showinfo=0&fs=1"_s);
}

QUrl VideoLinks::metadataUrl(const QString &id) const
{
    if (!isValidVideoId(id))
        return {};
    // The id needs no escaping here: the characters that the check lets through stand for
    // themselves in a path.
    QUrl url(metadataOrigin + u"/feeds/api/videos/"_s + id);
    url.setQuery(QUrlQuery{{u"v"_s, u"2"_s}, {u"format"_s, u"5"_s}});
    return url;
}

QString VideoLinks::watchPrefix() const { return u"http://"_s + webHost + u"/watch?v="_s; }

QString VideoLinks::shortLinkPrefix() const { return u"http://"_s + shortHost + u"/"_s; }

// A watch link wins over a short link in the same text. The characters of the result are not
// checked here; that happens when an address is built from it.
QString VideoLinks::videoIdFromLink(const QString &text) const
{
    if (text.contains(watchPrefix()))
        return idAfter(text, watchPrefix());
    if (text.contains(shortLinkPrefix()))
        return idAfter(text, shortLinkPrefix());
    return {};
}

} // namespace webvideo
