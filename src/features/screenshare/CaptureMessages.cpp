/*
 * Turns each text into a small value without keeping any state. The separated forms are split and
 * read by index through field() and number(), which absorb missing fields, while the driver's JSON
 * forms go through object(), which absorbs text that does not decode. The callers therefore need
 * no length or parse checks of their own.
 */
#include "CaptureMessages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace screenshare {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Names of up to 73 characters stay whole; one of 74 becomes 70 plus "...", which is 73 again.
constexpr qsizetype kLongestName = 73;
constexpr qsizetype kCutName = 70;

QString field(const QStringList &fields, qsizetype index) { return index < fields.size() ? fields[index] : QString(); }

double number(const QStringList &fields, qsizetype index)
{
    if (index >= fields.size())
        return kNaN;
    return amf::Value(fields[index]).toNumber();
}

QJsonObject object(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    // An empty object makes each later key lookup come back undefined, so a JSON array at the top
    // level reads like broken text.
    return document.isObject() ? document.object() : QJsonObject();
}

} // namespace

CaptureStatusReport CaptureStatusReport::parse(const QString &text)
{
    const QStringList fields = text.split(u';');
    return {field(fields, 0), field(fields, 1), number(fields, 2), field(fields, 3)};
}

HasPluginAnswer HasPluginAnswer::parse(const QString &text)
{
    const QStringList fields = text.split(u"|||"_s);
    // Only the exact text "false" means absent, so an empty answer counts as present.
    return {field(fields, 0) != u"false", field(fields, 1)};
}

CaptureScreenSize CaptureScreenSize::parse(const QString &text)
{
    const QStringList fields = text.split(u';');
    return {number(fields, 0), number(fields, 1)};
}

CaptureOptions CaptureOptions::parse(const QString &text)
{
    const QStringList fields = text.split(u"|d|"_s);
    const QString mode = field(fields, 0).trimmed();
    // Nine digits at most keep toInt() within range, as 999999999 fits an int. "12abc" gives 12,
    // and "abc" or "-1" gives 0.
    qsizetype digits = 0;
    while (digits < mode.size() && digits < 9 && mode[digits].isDigit())
        ++digits;
    return {digits ? mode.left(digits).toInt() : 0, field(fields, 1)};
}

std::vector<CaptureWindow> appletWindowList(const QString &text)
{
    QStringList names = text.split(u"|d|"_s);
    std::sort(names.begin(), names.end()); // by character code: upper case first
    std::vector<CaptureWindow> windows;
    // The applet sends no handles, so the name is both label and value, and duplicate names stay.
    for (const QString &name : std::as_const(names))
        if (!name.isEmpty())
            windows.push_back({name, name});
    return windows;
}

std::vector<CaptureWindow> driverWindowList(const QString &text)
{
    std::vector<CaptureWindow> windows;
    for (const QJsonValue &entry : object(text).value(u"Windows").toArray()) {
        // toString() gives an empty string for anything but a JSON string, so a numeric handle
        // drops its entry too.
        const QString handle = entry[u"WindowHandle"].toString();
        if (handle.isEmpty())
            continue;
        QString name = entry[u"WindowName"].toString();
        if (name.size() > kLongestName)
            name = name.left(kCutName) + u"..."_s;
        windows.push_back({name, handle});
    }
    return windows;
}

std::optional<int> driverMonitorCount(const QString &text)
{
    const QJsonValue monitors = object(text).value(u"Monitors");
    // An empty list is still an answer and gives 0; a missing one gives no count.
    if (!monitors.isArray())
        return std::nullopt;
    return int(monitors.toArray().size());
}

QString startArgument(bool recording, double ordinal)
{
    // A recording with ordinal 3 gives "Record|||3".
    return (recording ? u"Record"_s : u"Live"_s) + u"|||"_s + numberText(ordinal);
}

QString numberText(double n) { return amf::Value(n).toString(); }

} // namespace screenshare
