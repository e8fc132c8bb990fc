// Who may write which slot of the meeting's main shared object: a presenter,
// an attendee, or only the server. A refused write or removal is dropped, and
// the writer hears the slot as it stands.

#include "InProcessServer.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::RtmpTestPeer;
namespace Event = rtmp::SharedObjectEventType;

namespace {

const QString kMain = QString::fromLatin1(service::MeetingRoom::kMainSharedObject);

enum class Role { Presenter, Attendee };

struct Case
{
    Role writer;
    const char16_t *slot;
    bool accepted;
};

class MainSlotWritersTest : public testing_support::InProcessServerTest
{
protected:
    void SetUp() override
    {
        InProcessServerTest::SetUp();
        presenter = join(u"Pat"_s, 1, {kMain});
        attendee = join(u"Ann"_s, 3, {kMain});
        ASSERT_TRUE(presenter && attendee);
        room = server.room(u"demo/1"_s); // the room is named without the application
        ASSERT_TRUE(room);
    }

    RtmpTestPeer &peer(Role role) { return role == Role::Presenter ? *presenter : *attendee; }

    // The writer's answer to one event on the main object: its own event type
    // and, for a change, the value it carries.
    std::optional<rtmp::SharedObjectEvent> answer(RtmpTestPeer &writer, rtmp::SharedObjectEvent event,
                                                  const QString &key)
    {
        writer.sendSharedObject(kMain, {std::move(event)});
        for (int i = 0; i < 10; ++i) {
            const auto message = writer.awaitSharedObject(kMain);
            if (!message)
                return std::nullopt;
            for (const rtmp::SharedObjectEvent &e : message->events) {
                if ((!e.changes.empty() && e.changes.front().first == key) ||
                    (!e.keys.empty() && e.keys.front() == key))
                    return e;
            }
        }
        return std::nullopt;
    }

    std::unique_ptr<RtmpTestPeer> presenter;
    std::unique_ptr<RtmpTestPeer> attendee;
    service::MeetingRoom *room = nullptr;
};

TEST_F(MainSlotWritersTest, EachSlotTakesWritesOnlyFromWhoOwnsIt)
{
    const Case cases[] = {
        // The meeting's facts and counts are the server's, whoever asks.
        {Role::Presenter, u"presenter_name", false},
        {Role::Attendee, u"presenter_name", false},
        {Role::Presenter, u"session_status_id", false},
        {Role::Attendee, u"session_id", false},
        {Role::Presenter, u"end_url", false},
        {Role::Attendee, u"totalWebAttendeeCount", false},
        {Role::Attendee, u"isRecording", false},
        {Role::Presenter, u"vidConfPublishing", false},
        {Role::Attendee, u"content_array", false},
        {Role::Presenter, u"PLScreenShare_on", false},
        {Role::Attendee, u"client_PLScreenShare_Start", false},
        // The meeting's options and what is on show are a presenter's.
        {Role::Presenter, u"meeting_title", true},
        {Role::Attendee, u"meeting_title", false},
        {Role::Presenter, u"swfFile", true},
        {Role::Attendee, u"frameNum", false},
        {Role::Presenter, u"YouTubeTime", true},
        {Role::Attendee, u"YouTubeSharingOn", false},
        {Role::Presenter, u"poll_status", true},
        {Role::Attendee, u"poll_status", false},
        {Role::Attendee, u"presenter_privacy", false},
        {Role::Attendee, u"poll_isPrivate", false},
        {Role::Attendee, u"chat_status", false},
        {Role::Attendee, u"chat_private", false},
        {Role::Presenter, u"chat_private_participants", true},
        {Role::Attendee, u"chat_private_participants", false},
        // A slot no rule names is anybody's.
        {Role::Attendee, u"note", true},
    };
    for (const Case &c : cases) {
        const QString key = QString::fromUtf16(c.slot);
        SCOPED_TRACE(key.toStdString() + (c.writer == Role::Presenter ? " by the presenter" : " by the attendee"));
        const amf::Value before = room->mainSlot(key);
        const amf::Value written(u"written by a client"_s);
        const auto heard = answer(peer(c.writer), RtmpTestPeer::event(Event::RequestChange, key, written), key);
        ASSERT_TRUE(heard);
        if (c.accepted) {
            EXPECT_EQ(heard->type, Event::Success);
            EXPECT_EQ(room->mainSlot(key), written);
        } else {
            // The writer is told the true value, or that there is none.
            EXPECT_EQ(heard->type, before.isUndefined() ? Event::Remove : Event::Change);
            if (heard->type == Event::Change) {
                EXPECT_EQ(heard->changes.front().second, before);
            }
            EXPECT_EQ(room->mainSlot(key), before);
        }
    }
}

TEST_F(MainSlotWritersTest, RemovalsAskTheSameRules)
{
    const Case cases[] = {
        {Role::Presenter, u"session_status_id", false},
        {Role::Attendee, u"meeting_title", false},
        {Role::Presenter, u"meeting_title", true},
    };
    for (const Case &c : cases) {
        const QString key = QString::fromUtf16(c.slot);
        SCOPED_TRACE(key.toStdString() + (c.writer == Role::Presenter ? " by the presenter" : " by the attendee"));
        const amf::Value before = room->mainSlot(key);
        ASSERT_FALSE(before.isUndefined());
        const auto heard = answer(peer(c.writer), RtmpTestPeer::event(Event::RequestRemove, key), key);
        ASSERT_TRUE(heard);
        if (c.accepted) {
            EXPECT_EQ(heard->type, Event::Remove);
            EXPECT_TRUE(room->mainSlot(key).isUndefined());
        } else {
            EXPECT_EQ(heard->type, Event::Change);
            EXPECT_EQ(room->mainSlot(key), before);
        }
    }
}

} // namespace
