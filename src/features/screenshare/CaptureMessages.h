#pragma once

// The text forms that the capture applet and the capture driver send through
// the hosting page, read by position: a field a text lacks reads as absent
// (a number as NaN, a text as a null string). Malformed texts are not
// refused; the driver's JSON forms that do not decode give nothing.

#include "platform/amf/Value.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace screenshare {

struct CaptureStatusReport
{
    QString code;
    QString description;
    double version = 0;
    QString fileType;

    static CaptureStatusReport parse(const QString &text);
};

struct HasPluginAnswer
{
    bool present = true;
    QString fileType;

    static HasPluginAnswer parse(const QString &text);
};

struct CaptureScreenSize
{
    double width = 0;
    double height = 0;

    static CaptureScreenSize parse(const QString &text);
};

struct CaptureOptions
{
    int mode = 0;
    QString windowName;

    static CaptureOptions parse(const QString &text);
};

// One window of a window list: the name shown and what is passed on.
struct CaptureWindow
{
    QString label;
    QString value;
    friend bool operator==(const CaptureWindow &, const CaptureWindow &) = default;
};

// The applet's list: names sorted by character code, empty ones dropped.
std::vector<CaptureWindow> appletWindowList(const QString &text);
// The driver's list, in its order: entries without a handle dropped, long names cut.
std::vector<CaptureWindow> driverWindowList(const QString &text);
// The driver's monitor count, when its object has a monitor list.
std::optional<int> driverMonitorCount(const QString &text);

// "Record" or "Live", then "|||", then the share ordinal.
QString startArgument(bool recording, double ordinal);

// A number written as the page would: integers without a fraction, NaN as "NaN".
QString numberText(double n);

} // namespace screenshare
