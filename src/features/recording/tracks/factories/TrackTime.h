#pragma once

// Times of the recording's timeline, in seconds as the script gives them,
// turned into the composition's milliseconds. Script times come from outside:
// one that is not a number, negative or beyond any recording counts as none
// or as the longest, never as an overflow.

#include <QtGlobal>

#include <cmath>

namespace recording::trackTime {

// Ten days: longer than any recorded meeting.
inline constexpr qint64 kLongestMs = 10LL * 24 * 3600 * 1000;

// A length of `seconds`; a negative one counts as none.
inline qint64 gapMs(double seconds)
{
    if (std::isnan(seconds) || seconds <= 0)
        return 0;
    const double ms = seconds * 1000;
    return ms >= double(kLongestMs) ? kLongestMs : qint64(std::llround(ms));
}

// The length from `from` to `to`.
inline qint64 lengthMs(double from, double to) { return gapMs(to - from); }

} // namespace recording::trackTime
