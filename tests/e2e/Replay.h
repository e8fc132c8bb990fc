#pragma once

// What the playback tests read off a replaying client: the script the service
// serves, the scrub bar, and when the pictures in the webcam tiles were taken,
// on the recording's timeline, from their burnt-in time codes.

#include "ClientProcess.h"
#include "PictureClock.h"
#include "Wait.h"

#include "platform/amf/CommandScript.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace testing_support {

// A tap on the scrub bar where `seconds` of a recording `length` long lie.
inline bool seekTo(ClientProcess &client, double seconds, double length)
{
    const QRectF bar = client.geometry(QStringLiteral("objScrubber"));
    if (bar.isEmpty())
        return false;
    // The thumb's half width at each end is not part of the track.
    const double inset = 9 + 6;
    const double x = bar.left() + inset + (bar.width() - 2 * inset) * seconds / length;
    return client.tapAt({x, bar.center().y()});
}

// The scrub bar's time in seconds.
inline double barTime(ClientProcess &client)
{
    return client.property(QStringLiteral("objScrubber"), QStringLiteral("value")).toDouble();
}

// The script the service serves for the demo meeting's first session.
inline std::vector<amf::script::Command> servedScript(quint16 httpPort)
{
    QNetworkAccessManager http;
    QNetworkReply *reply = http.get(
        QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/streams/demo/1/commands.xml").arg(httpPort))));
    waitUntil([&] { return reply->isFinished(); }, 5000);
    amf::script::Reading reading = amf::script::read(reply->readAll());
    reply->deleteLater();
    return std::move(reading.commands);
}

// The times of the commands named `name` for which `test` holds, in script order.
template <typename Test>
std::vector<double> timesOf(const std::vector<amf::script::Command> &script, QStringView name, Test test)
{
    std::vector<double> times;
    for (const amf::script::Command &c : script) {
        if (c.name == name && test(c.arguments))
            times.push_back(c.time);
    }
    return times;
}

// The wall-clock time, in milliseconds since the epoch, at which the service's last recording began.
inline std::optional<qint64> recordingStartedAt(const QString &serviceLog)
{
    static const QRegularExpression started(QStringLiteral("from 0 s, at (\\d+) ms since the epoch"));
    std::optional<qint64> at;
    for (auto it = started.globalMatch(serviceLog); it.hasNext();)
        at = it.next().captured(1).toLongLong();
    return at;
}

// When the pictures of the first `tiles` webcam tiles on screen were taken, in milliseconds on the
// recording's timeline (none where a time code cannot be read), from one screenshot.
inline std::vector<std::optional<qint64>> pictureTimes(ClientProcess &client, int tiles, qint64 startedAt,
                                                       const QString &shot)
{
    std::vector<QRectF> places;
    places.reserve(tiles);
    for (int n = 0; n < tiles; ++n)
        places.push_back(client.geometry(QStringLiteral("webcamTile#%1").arg(n)));
    const QStringList size =
        client.property(QStringLiteral("webcamTile"), QStringLiteral("pictureSize")).toString().split(u'x');
    const QSize source = size.size() == 2 ? QSize(size[0].toInt(), size[1].toInt()) : QSize();
    client.screenshot(shot);
    const QImage image(QStringLiteral(VELMORA_BINARY_DIR "/screenshots/") + shot + QStringLiteral(".png"));
    std::vector<std::optional<qint64>> times;
    for (const QRectF &place : places) {
        const auto code =
            source.isEmpty() || place.isEmpty() ? std::nullopt : readTimeCode(image, croppedPicture(place, source));
        times.push_back(code ? std::optional<qint64>(timeCodeDifference(*code, timeCodeOf(startedAt))) : std::nullopt);
    }
    return times;
}

// How two webcams' pictures stand to each other and to a clock: the middle value of several
// looks, since a picture of 15 a second is up to 67 ms old even when all is in step.
struct PictureLag
{
    bool read = false;
    qint64 apart = 0;  // between the two pictures
    qint64 behind = 0; // the older picture behind the clock
};

// `within` tells whether the clock is still in the stretch to be looked at: a look
// taken after it, where the meeting showed something else, would not belong.
inline PictureLag pictureLag(ClientProcess &client, qint64 startedAt, const std::function<qint64()> &clock,
                             const QString &shot, const std::function<bool()> &within = {})
{
    constexpr int kLooks = 9;
    std::vector<qint64> apart, behind;
    for (int look = 0; look < kLooks && (!within || within()); ++look) {
        const qint64 now = clock();
        const auto times = pictureTimes(client, 2, startedAt, shot);
        if (times.size() == 2 && times[0] && times[1]) {
            apart.push_back(std::abs(*times[0] - *times[1]));
            behind.push_back(now - std::min(*times[0], *times[1]));
        }
        waitUntil([] { return false; }, 150);
    }
    if (apart.size() < kLooks / 2 + 1)
        return {};
    std::sort(apart.begin(), apart.end());
    std::sort(behind.begin(), behind.end());
    return {true, apart[apart.size() / 2], behind[behind.size() / 2]};
}

} // namespace testing_support
