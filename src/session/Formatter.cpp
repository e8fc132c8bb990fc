/*
 * Turns a count of seconds into clock text in two styles: a short one that rounds and drops
 * leading zeros, and a fixed one that cuts fractions and pads each field.
 */
#include "session/Formatter.h"

#include "platform/amf/Value.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace session {

namespace {

// NaN needs its own test, since it compares false with 0.
double nonNegative(double seconds) { return std::isnan(seconds) || seconds < 0 ? 0 : seconds; }

QString twoDigits(double value) { return (value < 10 ? u"0"_s : QString()) + amf::numberToString(value); }

} // namespace

QString Formatter::formatTimeValue(double seconds)
{
    // Rounding comes before the split so that a carry reaches the minutes: 59.5 becomes 60 and
    // reads "1:00", never "0:60".
    const double total = std::floor(nonNegative(seconds) + 0.5);
    const double hours = std::fmod(std::floor(total / 3600), 24);
    const double minutes = std::fmod(std::floor(total / 60), 60);
    const double secs = std::fmod(total, 60);

    QString text;
    if (hours != 0)
        text = amf::numberToString(hours) + u':';
    text += (!text.isEmpty() ? twoDigits(minutes) : amf::numberToString(minutes)) + u':';
    return text + twoDigits(secs);
}

QString Formatter::formatHours(double seconds)
{
    double rest = nonNegative(seconds);
    const double hours = std::floor(rest / 3600);
    rest -= hours * 3600;
    const double minutes = std::floor(rest / 60);
    rest -= minutes * 60;
    // 3725.9 leaves 1 hour, 2 minutes and 5.9 seconds, giving "01:02:05".
    return padTime(hours) + u':' + padTime(minutes) + u':' + padTime(std::floor(rest));
}

QString Formatter::padTime(double value)
{
    const QString text = amf::numberToString(value);
    return text.size() == 1 ? u"0"_s + text : text;
}

} // namespace session
