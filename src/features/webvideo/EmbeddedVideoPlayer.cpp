/*
 * Takes one video through a chain of asynchronous steps. loadURL() sets the page address and a
 * fresh bridge; the skin answers with pageLoaded(), the subscription is retried until the page
 * accepts it, onReady() asks for the metadata, and onMetadata() cues the video and announces
 * ON_LOAD. fit() then sizes the player and makes it visible. Each callback carries the number of
 * its load and is dropped once m_loadNumber has moved on, which is why loadURL() and close() both
 * raise it.
 */
#include "EmbeddedVideoPlayer.h"

#include "Logging.h"
#include "PlayerFit.h"

#include "session/PL_ModelLocator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QXmlStreamReader>

#include <optional>

using namespace Qt::StringLiterals;

namespace webvideo {

namespace {

// Shared by all instances. loadURL() reads it when it picks the address, so a change leaves a page
// already loaded as it is.
bool g_showControls = false;
QUrl g_presenterPlayerUrl;

// The text of every element named "aspectRatio", in any namespace, taken
// together; none when the body is no well-formed XML document.
std::optional<QString> aspectRatioOf(const QByteArray &body)
{
    // Counts how deep the reader is inside a matching element, so text in nested elements belongs
    // to it too: "wide" followed by a child holding "screen" gives "widescreen". A well-formed
    // document without the element gives an empty string, not none.
    QXmlStreamReader xml(body);
    QString text;
    int depthInside = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (depthInside > 0 || xml.name() == u"aspectRatio")
                ++depthInside;
            break;
        case QXmlStreamReader::EndElement:
            if (depthInside > 0)
                --depthInside;
            break;
        case QXmlStreamReader::Characters:
            if (depthInside > 0)
                text += xml.text();
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        return std::nullopt;
    return text;
}

// Twelve significant digits hide the rounding noise of binary fractions: 0.29 * 100 is
// 28.999999999999996 and goes out as "29".
QString number(double value) { return QString::number(value, 'g', 12); }

} // namespace

EmbeddedVideoPlayer::EmbeddedVideoPlayer(device::Scheduler &scheduler, web::HttpClient &http, VideoLinks links,
                                         QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_http(http), m_links(std::move(links))
{}

EmbeddedVideoPlayer::~EmbeddedVideoPlayer() { m_youtubeApiLoader.cancel(); }

void EmbeddedVideoPlayer::showControls(bool show) { g_showControls = show; }

bool EmbeddedVideoPlayer::controlsShown() { return g_showControls; }

QUrl EmbeddedVideoPlayer::presenterPlayerUrl() { return g_presenterPlayerUrl; }

void EmbeddedVideoPlayer::loadURL(const QString &id)
{
    // Comes first, while m_loadNumber still names the old page: dropPlayer() sends that page its
    // destroy script.
    if (m_hasPlayer)
        dropPlayer();
    m_youtubeApiLoader.cancel();
    m_cued = false;
    m_videoURL = id;
    g_presenterPlayerUrl = m_links.presenterPlayerUrl(id);
    // Only the newest load's page is ever used: a new number, a new bridge.
    const int load = ++m_loadNumber;
    m_bridge.reset();
    if (!isValidVideoId(id)) {
        // No id loads no player (a change of role reloads whatever is current);
        // an id that is none fails like a video that cannot be had.
        m_address = QUrl();
        Q_EMIT loadChanged();
        if (!id.isEmpty()) {
            qCInfo(lcWebVideo) << "refused to load a video whose id is not one";
            raiseFailedSoon(load);
        }
        return;
    }
    PlayerPageBridge::Listener listener;
    listener.ready = [this, load] { onReady(load); };
    listener.stateChange = [this, load](int state) { onStateChange(load, state); };
    listener.error = [this, load] {
        if (load == m_loadNumber)
            Q_EMIT youTubeEvent(YouTubeEvent::ON_FAILED.toString(), {});
    };
    listener.qualityChange = [this, load] {
        if (load == m_loadNumber)
            fit();
    };
    listener.click = [this, load] {
        if (load == m_loadNumber && m_cued)
            Q_EMIT clicked();
    };
    listener.position = [this, load](double seconds, int state) {
        if (load != m_loadNumber)
            return;
        if (seconds == m_time && state == m_state)
            return;
        m_time = seconds;
        m_state = state;
        Q_EMIT positionChanged();
    };
    m_bridge = std::make_unique<PlayerPageBridge>(std::move(listener));
    // Only the address with controls names the video; the chromeless page is the same for every id
    // and learns its video from the cue in onMetadata().
    m_address = g_showControls ? g_presenterPlayerUrl : m_links.viewerPlayerUrl();
    m_time = 0;
    m_state = STATE_UNSTARTED;
    Q_EMIT loadChanged();
}

void EmbeddedVideoPlayer::close()
{
    // A page still loading is abandoned too: were it heard once ready, a
    // closed panel would cue its video and publish it after the close.
    if (!m_hasPlayer && !hasPage())
        return;
    if (m_hasPlayer)
        dropPlayer();
    m_youtubeApiLoader.cancel();
    m_cued = false;
    m_address = QUrl();
    // Makes the callbacks of the abandoned page stale, a subscription retry still on its way
    // included.
    ++m_loadNumber;
    m_bridge.reset();
    Q_EMIT loadChanged();
}

// Sends destroy before m_hasPlayer falls, since call() does nothing without a player. The position
// signal follows because getPlayerTime() and getPlayerState() now give -1.
void EmbeddedVideoPlayer::dropPlayer()
{
    // Takes the web view out of the area: it is destroyed with its load.
    call(u"destroy"_s);
    m_hasPlayer = false;
    m_cued = false;
    m_youtubeApiLoader.cancel();
    Q_EMIT positionChanged();
    if (m_visible) {
        m_visible = false;
        Q_EMIT fitChanged();
    }
}

void EmbeddedVideoPlayer::pageLoaded(int load, bool succeeded)
{
    if (load != m_loadNumber)
        return;
    if (!succeeded) {
        qCInfo(lcWebVideo) << "the player page did not load:" << web::displayUrl(m_address);
        Q_EMIT youTubeEvent(YouTubeEvent::ON_FAILED.toString(), {});
        return;
    }
    requestSubscription(load);
}

// The script is false while the bridge object is missing or its subscribe() refuses. The skin
// brings that answer back to subscribed(), which asks again after 100 ms.
void EmbeddedVideoPlayer::requestSubscription(int load)
{
    Q_EMIT runScript(load, u"typeof velmoraPlayerBridge === 'object' && velmoraPlayerBridge.subscribe()"_s, true);
}

void EmbeddedVideoPlayer::subscribed(int load, bool accepted)
{
    if (load != m_loadNumber || accepted)
        return;
    // The page's player is not there yet: ask again shortly, as often as it takes.
    m_scheduler.after(this, kSubscribeRetryMs, [this, load] {
        if (load == m_loadNumber)
            requestSubscription(load);
    });
}

void EmbeddedVideoPlayer::onReady(int load)
{
    // A second ready from the same page is ignored, so one load asks for its metadata once.
    if (load != m_loadNumber || m_hasPlayer)
        return;
    m_hasPlayer = true;
    Q_EMIT positionChanged();
    const QUrl metadata = m_links.metadataUrl(m_videoURL);
    m_youtubeApiLoader =
        m_http.get(metadata, this, [this, load](const web::HttpReply &reply) { onMetadata(load, reply); });
}

void EmbeddedVideoPlayer::onMetadata(int load, const web::HttpReply &reply)
{
    if (load != m_loadNumber || !m_hasPlayer)
        return;
    // Without usable metadata nothing is cued and no ON_LOAD follows.
    if (!reply.ok()) {
        qCInfo(lcWebVideo) << "the video's metadata did not come:" << reply.error;
        return;
    }
    const std::optional<QString> aspect = aspectRatioOf(reply.body);
    if (!aspect) {
        qCInfo(lcWebVideo) << "the video's metadata is no XML document";
        return;
    }
    // Needs the exact text; another value, or the empty one of a feed without the element, gives
    // the 4:3 shape.
    m_isWidescreen = *aspect == WIDESCREEN_ASPECT_RATIO;
    // m_videoURL holds the bare id. QJsonDocument turns it into a quoted argument list, such as
    // ["abc"], that fits into the script as it is.
    call(u"cueVideoById"_s, QString::fromUtf8(QJsonDocument(QJsonArray{m_videoURL}).toJson(QJsonDocument::Compact)));
    if (session::PL_ModelLocator::getInstance()->rootVariableVO()->isRecordingApp())
        call(u"setPlaybackQuality"_s, u"[\"medium\"]"_s);
    m_cued = true;
    Q_EMIT youTubeEvent(YouTubeEvent::ON_LOAD.toString(), m_videoURL);
}

void EmbeddedVideoPlayer::onStateChange(int load, int state)
{
    if (load != m_loadNumber || !m_hasPlayer)
        return;
    // Stored before the event below is raised, so a listener that asks getPlayerState() gets the
    // new state and not the previous one.
    if (state != m_state) {
        m_state = state;
        Q_EMIT positionChanged();
    }
    switch (state) {
    case STATE_ENDED:
        Q_EMIT youTubeEvent(YouTubeEvent::ON_STOP.toString(), {});
        break;
    case STATE_PLAYING:
        Q_EMIT youTubeEvent(YouTubeEvent::ON_PLAY.toString(), {});
        break;
    case STATE_PAUSED:
        Q_EMIT youTubeEvent(YouTubeEvent::ON_PAUSE.toString(), {});
        break;
    case STATE_CUED:
        Q_EMIT youTubeEvent(YouTubeEvent::ON_SEEK.toString(), {});
        fit();
        break;
    default:
        break;
    }
}

// Reports the failure through the scheduler and not inside loadURL(), so the caller can finish its
// own set-up first; a load started meanwhile silences it.
void EmbeddedVideoPlayer::raiseFailedSoon(int load)
{
    m_scheduler.after(this, 0, [this, load] {
        if (load == m_loadNumber)
            Q_EMIT youTubeEvent(YouTubeEvent::ON_FAILED.toString(), {});
    });
}

// Builds the script of one player call: setVolume with "[50]" becomes
// velmoraPlayerBridge.call("setVolume", [50]). `arguments` has to be the text of a JSON array, and
// `method` goes in unescaped, so it must be a plain name.
void EmbeddedVideoPlayer::call(const QString &method, const QString &arguments)
{
    if (!m_hasPlayer)
        return;
    Q_EMIT runScript(m_loadNumber,
                     u"velmoraPlayerBridge.call(\""_s + method + u"\", "_s +
                         (arguments.isEmpty() ? u"[]"_s : arguments) + u")"_s,
                     false);
}

void EmbeddedVideoPlayer::play() { call(u"playVideo"_s); }

void EmbeddedVideoPlayer::pause() { call(u"pauseVideo"_s); }

void EmbeddedVideoPlayer::stop() { call(u"stopVideo"_s); }

void EmbeddedVideoPlayer::seekTo(double seconds)
{
    // NaN and infinity have no JSON number form.
    if (std::isfinite(seconds))
        call(u"seekTo"_s, u"["_s + number(seconds) + u"]"_s);
}

double EmbeddedVideoPlayer::getPlayerTime() const { return m_hasPlayer ? m_time : -1; }

// The -1 of a missing player is also STATE_UNSTARTED; hasPlayer() tells the two apart.
int EmbeddedVideoPlayer::getPlayerState() const { return m_hasPlayer ? m_state : -1; }

void EmbeddedVideoPlayer::setVolume(double level)
{
    if (!std::isfinite(level))
        return;
    // 0.5 becomes 50 and unmutes; 0.01 becomes 1 and mutes.
    const double volume = level * 100;
    call(u"setVolume"_s, u"["_s + number(volume) + u"]"_s);
    call(volume <= 1 ? u"mute"_s : u"unMute"_s);
}

void EmbeddedVideoPlayer::setControlsEnabled(bool enabled)
{
    if (enabled == m_controlsEnabled)
        return;
    m_controlsEnabled = enabled;
    Q_EMIT controlsEnabledChanged();
}

void EmbeddedVideoPlayer::setAreaSize(double width, double height)
{
    // The minimum applies to each side alone: 40 by 200 is taken as 80 by 200. Before the cue the
    // size is only stored, for the fit that comes with STATE_CUED.
    width = std::max(width, kMinimumWidth);
    height = std::max(height, kMinimumHeight);
    if (width == m_width && height == m_height)
        return;
    m_width = width;
    m_height = height;
    if (m_cued)
        fit();
}

void EmbeddedVideoPlayer::fit()
{
    if (!m_hasPlayer)
        return;
    m_rect = fitPlayer(m_width, m_height, m_isWidescreen);
    call(u"setSize"_s, u"["_s + number(m_rect.width()) + u", "_s + number(m_rect.height()) + u"]"_s);
    m_visible = true;
    Q_EMIT fitChanged();
}

} // namespace webvideo
