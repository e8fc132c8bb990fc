// The chat's server side with real clients over loopback: history for a late
// joiner, delivery of private messages to the two concerned only, and the
// switches and rights the server holds attendees to.

#include "InProcessServer.h"

#include "service/ChatServer.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::InProcessServerTest;
using testing_support::RtmpTestPeer;

namespace {

class ChatServerTest : public InProcessServerTest
{
protected:
    // A participant with its own id, subscribed to the chat's shared object.
    std::unique_ptr<RtmpTestPeer> join(const QString &name, double id, int userType)
    {
        auto peer =
            InProcessServerTest::join(name, userType, {QString::fromLatin1(service::ChatServer::kSharedObject)}, id);
        if (!peer)
            return nullptr;
        peer->notify(u"FCChat.chat_mc.connect"_s);
        if (!peer->awaitCall(u"receiveHistory"_s))
            return nullptr;
        return peer;
    }
    // Whether the next private message to `peer` is `text` (within a short wait).
    static bool receivesPrivate(RtmpTestPeer &peer, const QString &text, int timeoutMs = 2'000)
    {
        const auto call = peer.awaitCall(u"ncChatMessageToFrom"_s, timeoutMs);
        return call && !call->arguments.empty() && call->arguments[0][u"message"].toString() == text;
    }

    service::ChatServer chat{server};
};

TEST_F(ChatServerTest, PrivateMessagesReachTheTwoConcernedAndHistoryOnlyWhatAJoinerMaySee)
{
    auto presenter = join(u"Pat"_s, 1, 1);
    auto ann = join(u"Ann"_s, 2, 3);
    auto bob = join(u"Bob"_s, 3, 3);
    ASSERT_TRUE(presenter && ann && bob);

    presenter->notify(u"FCChat.chat_mc.sendMessage"_s, {u"for Ann only"_s, u"2"_s});
    EXPECT_TRUE(receivesPrivate(*ann, u"for Ann only"_s));
    EXPECT_TRUE(receivesPrivate(*presenter, u"for Ann only"_s)); // the sender's own copy
    EXPECT_FALSE(bob->awaitCall(u"ncChatMessageToFrom"_s, 300));

    presenter->notify(u"FCChat.chat_mc.sendMessage"_s, {u"hello all"_s, u"-1"_s});
    for (RtmpTestPeer *peer : {presenter.get(), ann.get(), bob.get()}) {
        const auto message = peer->awaitSharedObject(QString::fromLatin1(service::ChatServer::kSharedObject));
        ASSERT_TRUE(message);
    }

    // An attendee may not write while the chat is closed to attendees (no "chat_status" yet).
    ann->notify(u"FCChat.chat_mc.sendMessage"_s, {u"refused"_s, u"-2"_s});
    EXPECT_FALSE(presenter->awaitCall(u"ncChatMessageToFrom"_s, 300));
    // Nor clear the history.
    ann->notify(u"FCChat.chat_mc.clearHistory"_s);

    auto late = std::make_unique<RtmpTestPeer>();
    ASSERT_TRUE(late->connectTcp(port));
    std::vector<amf::Value> identity = RtmpTestPeer::identity(u"Late"_s, 3);
    identity[2] = amf::Value(4.0);
    ASSERT_TRUE(late->connectApp(QString::fromLatin1(kApp), identity));
    late->notify(u"FCChat.chat_mc.connect"_s);
    const auto history = late->awaitCall(u"receiveHistory"_s);
    ASSERT_TRUE(history && !history->arguments.empty());
    ASSERT_EQ(history->arguments[0].size(), 1); // the private message is not the late joiner's
    EXPECT_EQ(history->arguments[0].at(0)[u"message"].toString(), u"hello all"_s);
    EXPECT_EQ(history->arguments[0].at(0)[u"username"].toString(), u"Pat"_s);

    // Once a presenter opens the chat to attendees, an attendee writes to the presenters.
    const QString main = QString::fromLatin1(service::MeetingRoom::kMainSharedObject);
    presenter->sendSharedObject(main, {RtmpTestPeer::event(rtmp::SharedObjectEventType::Use)});
    ASSERT_TRUE(presenter->awaitSharedObject(main));
    presenter->sendSharedObject(
        main, {RtmpTestPeer::event(rtmp::SharedObjectEventType::RequestChange, u"chat_status"_s, amf::Value(true))});
    ASSERT_TRUE(presenter->awaitSharedObject(main));
    ann->notify(u"FCChat.chat_mc.sendMessage"_s, {u"question"_s, u"-2"_s});
    EXPECT_TRUE(receivesPrivate(*presenter, u"question"_s));
    EXPECT_TRUE(receivesPrivate(*ann, u"question"_s));
    EXPECT_FALSE(bob->awaitCall(u"ncChatMessageToFrom"_s, 300));
    // The switches are the presenters': an attendee's write of one is undone, and the chat stays open.
    ann->sendSharedObject(main, {RtmpTestPeer::event(rtmp::SharedObjectEventType::Use)});
    ASSERT_TRUE(ann->awaitSharedObject(main));
    // Either write, if kept, would refuse the attendee's next message to everybody.
    ann->sendSharedObject(
        main,
        {RtmpTestPeer::event(rtmp::SharedObjectEventType::RequestChange, u"chat_status"_s, amf::Value(false)),
         RtmpTestPeer::event(rtmp::SharedObjectEventType::RequestChange, u"chat_private"_s, amf::Value(true))});
    ann->notify(u"FCChat.chat_mc.sendMessage"_s, {u"still open"_s, u"-1"_s});
    const auto stillOpen = bob->awaitSharedObject(QString::fromLatin1(service::ChatServer::kSharedObject));
    ASSERT_TRUE(stillOpen);
    // Attendees may not write to each other until the group-chat switch is on.
    ann->notify(u"FCChat.chat_mc.sendMessage"_s, {u"psst"_s, u"3"_s});
    EXPECT_FALSE(bob->awaitCall(u"ncChatMessageToFrom"_s, 300));

    ann->notify(u"FCChat.chat_mc.connect"_s);
    const auto annHistory = ann->awaitCall(u"receiveHistory"_s);
    ASSERT_TRUE(annHistory);
    EXPECT_EQ(annHistory->arguments[0].size(), 4);
}

} // namespace
