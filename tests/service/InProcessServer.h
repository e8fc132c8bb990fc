#pragma once

// The fixture of tests that run the media server in their own process: the
// server with the demo meeting on a free loopback port, and participants who
// join it as real RTMP clients. A test adds the feature servers it is about
// as members of its own fixture.

#include "RtmpTestPeer.h"

#include "service/Attendance.h"
#include "service/MediaServer.h"
#include "service/MeetingDirectory.h"
#include "service/Misbehaviour.h"

#include "platform/device/QtScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace testing_support {

class InProcessServerTest : public ::testing::Test
{
protected:
    static constexpr auto kApp = "VelmoraV1/demo/1";

    // `callTimeoutMs`: how long the server waits for a client's answer to its calls.
    explicit InProcessServerTest(int callTimeoutMs = 2'000)
        : server(meetings, attendance, scheduler, misbehaviour, {QStringLiteral("1"), 10'000, callTimeoutMs})
    {}

    void SetUp() override
    {
        meetings.add(meeting);
        port = server.listen(0);
        ASSERT_NE(port, 0);
    }

    // A participant of the demo meeting who uses `objects`, once the server has
    // answered each use; null on any failure. `id` replaces the attendee id.
    std::unique_ptr<RtmpTestPeer> join(const QString &name, int userType = 3, const QStringList &objects = {},
                                       std::optional<double> id = std::nullopt)
    {
        auto peer = std::make_unique<RtmpTestPeer>();
        if (!peer->connectTcp(port))
            return nullptr;
        std::vector<amf::Value> identity = RtmpTestPeer::identity(name, userType);
        if (id)
            identity[2] = amf::Value(*id);
        const auto answer = peer->connectApp(QString::fromLatin1(kApp), std::move(identity));
        if (!answer || answer->name != u"_result")
            return nullptr;
        for (const QString &object : objects) {
            peer->sendSharedObject(object, {RtmpTestPeer::event(rtmp::SharedObjectEventType::Use)});
            if (!peer->awaitSharedObject(object))
                return nullptr;
        }
        return peer;
    }

    // The value of the next change of `key` in `object`, looking at up to
    // `messages` messages on that object, each within `timeoutMs`.
    static std::optional<amf::Value> awaitSlot(RtmpTestPeer &peer, const QString &object, const QString &key,
                                               int timeoutMs = 3'000, int messages = 20)
    {
        for (int i = 0; i < messages; ++i) {
            const auto message = peer.awaitSharedObject(object, nullptr, timeoutMs);
            if (!message)
                return std::nullopt;
            for (const rtmp::SharedObjectEvent &event : message->events) {
                for (const auto &[name, value] : event.changes) {
                    if (name == key)
                        return value;
                }
            }
        }
        return std::nullopt;
    }

    service::Meeting meeting{QStringLiteral("demo"), QStringLiteral("Demo"), {}, {}};
    device::QtScheduler scheduler;
    service::MeetingDirectory meetings;
    service::Attendance attendance;
    service::Misbehaviour misbehaviour;
    service::MediaServer server;
    quint16 port = 0;
};

} // namespace testing_support
