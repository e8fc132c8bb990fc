/*
 * Checks the two clock texts and the zero padding against one table of seconds, then calls the
 * event recorder, where returning normally is the result.
 */
#include "session/Formatter.h"
#include "session/KissMetrics.h"

#include <gtest/gtest.h>

#include <limits>

using session::Formatter;

namespace {

struct Clock
{
    double seconds;
    const char16_t *timeValue;
    const char16_t *hours;
};

TEST(Formatter, FormatsClockTexts)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The short form rounds to the nearest second and the long form cuts off, so 59.5 gives 1:00
    // but 00:00:59. 100 hours shorten to 4:00:00, as 100 - 96 = 4.
    const Clock cases[] = {
        {5, u"0:05", u"00:00:05"},
        {59.5, u"1:00", u"00:00:59"},
        {59.9, u"1:00", u"00:00:59"},
        {725, u"12:05", u"00:12:05"},
        {3600 + 120 + 5, u"1:02:05", u"01:02:05"},
        {86400 + 61, u"1:01", u"24:01:01"}, // hours modulo 24 in the short form only
        {100 * 3600, u"4:00:00", u"100:00:00"},
        {0, u"0:00", u"00:00:00"},
        {-3, u"0:00", u"00:00:00"},
        {nan, u"0:00", u"00:00:00"},
    };
    for (const Clock &c : cases) {
        EXPECT_EQ(Formatter::formatTimeValue(c.seconds), QString::fromUtf16(c.timeValue)) << c.seconds;
        EXPECT_EQ(Formatter::formatHours(c.seconds), QString::fromUtf16(c.hours)) << c.seconds;
    }
    EXPECT_EQ(Formatter::padTime(7), u"07");
    EXPECT_EQ(Formatter::padTime(12), u"12");
}

TEST(KissMetrics, RecordingChangesNothingAndNeverFails)
{
    // Neither call returns anything to compare, so the test would fail here by a throw or a crash.
    session::KissMetrics::recordEvent(session::KissMetricsEvents::CLICKED_HELP);
    session::KissMetrics::recordEventWithProperty(session::KissMetricsEvents::SLIDES_OPEN_ERROR, u"Error", u"boom");
    EXPECT_EQ(session::KissMetricsEvents::SLIDES_UPLOAD_IO_ERROR, u"Meeting - Slides - IO Error");
}

} // namespace
