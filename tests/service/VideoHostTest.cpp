// The video host's byte ranges, by which a web view fetches and seeks its video.

#include "service/VideoHost.h"

#include <gtest/gtest.h>

namespace {

TEST(VideoHost, ServesTheByteRangesAskedOrRefusesThem)
{
    using Range = std::optional<std::pair<qint64, qint64>>;
    // The pair {-1, -1} marks a header that was understood as a refusal, while nullopt, given for
    // the empty header, means no range was asked for.
    const std::pair<qint64, qint64> refused{-1, -1};
    struct Case
    {
        const char *header = nullptr;
        Range expected;
    };
    // Sizes run against 1000 bytes, so the last offset is 999: 900-5000 is cut to 999, while -100
    // counts back from the end and gives 900 to 999.
    const Case cases[] = {
        {"", std::nullopt},
        {"bytes=0-", std::pair<qint64, qint64>{0, 999}},
        {"bytes=100-199", std::pair<qint64, qint64>{100, 199}},
        {"bytes=900-5000", std::pair<qint64, qint64>{900, 999}},
        {"bytes=-100", std::pair<qint64, qint64>{900, 999}},
        {"bytes=-5000", std::pair<qint64, qint64>{0, 999}},
        {"bytes=1000-", refused},
        {"bytes=200-100", refused},
        {"bytes=0-1,5-6", refused},
        {"bytes=x-", refused},
        {"bytes=-0", refused},
        {"items=0-1", refused},
        {"bytes=99999999999999999999-", refused},
    };
    for (const Case &c : cases)
        EXPECT_EQ(service::byteRange(QByteArray(c.header), 1000), c.expected) << c.header;
}

} // namespace
