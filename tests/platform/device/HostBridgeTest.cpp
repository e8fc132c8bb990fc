#include "Wait.h"
#include "platform/device/JsonLineHostBridge.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The host's ends of two pipes: it writes the client's input and reads its output.
class HostBridgeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(::pipe(toClient), 0);
        ASSERT_EQ(::pipe(fromClient), 0);
        // Room for an overlong line, so that the host can write it before the client reads.
        ::fcntl(toClient[1], F_SETPIPE_SZ, 4 * device::JsonLineHostBridge::kMaxLine);
        bridge = std::make_unique<device::JsonLineHostBridge>(toClient[0], fromClient[1]);
    }
    void TearDown() override
    {
        bridge.reset();
        for (int fd : {toClient[0], toClient[1], fromClient[0], fromClient[1]})
            ::close(fd);
    }
    void hostWrites(const QByteArray &bytes)
    {
        ASSERT_EQ(::write(toClient[1], bytes.constData(), bytes.size()), bytes.size());
    }
    QJsonObject hostReads()
    {
        QByteArray line;
        char c = 0;
        while (::read(fromClient[0], &c, 1) == 1 && c != '\n')
            line.append(c);
        return QJsonDocument::fromJson(line).object();
    }

    int toClient[2] = {-1, -1};
    int fromClient[2] = {-1, -1};
    std::unique_ptr<device::JsonLineHostBridge> bridge;
};

TEST_F(HostBridgeTest, CommandsAndCallsGoOutAsLines)
{
    bridge->command(u"getHasPlugin"_s, {u"getHasPlugin"_s});
    bridge->callPage(u"setCaptureSettings"_s, {1, u""_s, 4.5, true, amf::Value::null()});
    EXPECT_EQ(hostReads(),
              (QJsonObject{{u"command"_s, u"getHasPlugin"_s}, {u"args"_s, QJsonArray{u"getHasPlugin"_s}}}));
    EXPECT_EQ(hostReads(),
              (QJsonObject{{u"call"_s, u"setCaptureSettings"_s},
                           {u"args"_s, QJsonArray{1, u""_s, 4.5, true, QJsonValue()}}}));
}

TEST_F(HostBridgeTest, CallbacksRunByNameAndBadLinesAreSkipped)
{
    std::vector<amf::Value> heard;
    auto context = std::make_unique<QObject>();
    bridge->addCallback(u"Plugin_onStatus"_s, context.get(), [&](const amf::Value &v) { heard.push_back(v); });
    // Not JSON, not an object, no name, an unknown name, a line cut in two: none stops the next.
    hostWrites("{oops\n[1,2]\n{\"argument\":\"x\"}\n{\"callback\":\"Nobody\"}\n{\"callback\":\"Plugin_on");
    hostWrites("Status\",\"argument\":\"NetConnection.Connect.Success;up;3;mp4\"}\n");
    hostWrites("{\"callback\":\"Plugin_onStatus\",\"argument\":7}\n{\"callback\":\"Plugin_onStatus\"}\n");
    ASSERT_TRUE(testing_support::waitUntil([&] { return heard.size() == 3; }));
    EXPECT_EQ(heard[0], amf::Value(u"NetConnection.Connect.Success;up;3;mp4"_s));
    EXPECT_EQ(heard[1], amf::Value(7.0));
    EXPECT_TRUE(heard[2].isUndefined());

    // An overlong line is dropped whole; the one after it still counts.
    hostWrites(QByteArray(device::JsonLineHostBridge::kMaxLine + 10, 'x') + "\n");
    hostWrites("{\"callback\":\"Plugin_onStatus\",\"argument\":\"after\"}\n");
    ASSERT_TRUE(testing_support::waitUntil([&] { return heard.size() == 4; }));
    EXPECT_EQ(heard[3], amf::Value(u"after"_s));

    // Once its context has gone a callback is not run.
    context.reset();
    EXPECT_FALSE(bridge->invoke(u"Plugin_onStatus"_s, {}));
}

} // namespace
