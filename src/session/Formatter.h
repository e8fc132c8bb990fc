#pragma once

// Clock texts for a number of seconds.

#include <QString>

namespace session {

class Formatter
{
public:
    Formatter() = delete;

    // Minutes and two-digit seconds ("0:05", "12:05"); with hours, counted
    // modulo 24, in front and the minutes in two digits ("1:02:05").
    // Rounds to the nearest second. NaN and negative seconds read as 0.
    static QString formatTimeValue(double seconds);
    // Hours, minutes and seconds, each at least two digits ("01:02:05",
    // "100:00:00"); the seconds are cut, not rounded.
    static QString formatHours(double seconds);
    // The value's text with a "0" in front when it is one character long.
    static QString padTime(double value);
};

} // namespace session
