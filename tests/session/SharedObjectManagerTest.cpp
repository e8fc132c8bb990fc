/*
 * Checks how changes of the meeting's shared object become model state, bus events and opened
 * links. The first fixture works over a test connection: open() lets a manager attach to the
 * object, serverSends() injects messages, and the recorded `events` and `data` show what the bus
 * heard and in which order. The second has no server and imitates recording playback, where the
 * test writes a slot to the proxy and raises the event itself. Both drop their manager before the
 * base fixture tears down the model.
 */
#include "session/SharedObjectManager.h"
#include "ConnectionFixture.h"
#include "session/Constants.h"
#include "session/SharedObjectProxy.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using amf::Value;
using rtmp::SharedObjectEvent;
using session::MeetingEvent;
using session::SharedObjectManager;
using testing_support::waitUntil;
namespace Ev = rtmp::SharedObjectEventType;

namespace {

const QString kMain = u"pelorin_presentation"_s;

// Slots with values travel in `changes`, bare slot names in `keys`; a removal or an acknowledged
// write has just the name.
SharedObjectEvent soEvent(quint8 type, std::vector<std::pair<QString, Value>> changes = {},
                          std::vector<QString> keys = {})
{
    return SharedObjectEvent{type, std::move(changes), std::move(keys), {}, {}, {}, {}};
}

SharedObjectEvent soMessage(const QString &handler, std::vector<Value> arguments)
{
    return SharedObjectEvent{Ev::SendMessage, {}, {}, handler, std::move(arguments), {}, {}};
}

class MainSharedObject : public testing_support::ConnectionTest
{
protected:
    void TearDown() override
    {
        // The base teardown releases the model, so the manager has to be gone by then.
        manager.reset();
        ConnectionTest::TearDown();
    }

    // A new manager whose object the server accepts with `events`.
    void open(std::vector<SharedObjectEvent> events)
    {
        // make_unique() runs before the assignment frees the old manager, so when open() is called
        // a second time both exist for a moment.
        manager = std::make_unique<SharedObjectManager>();
        const auto use = peer.expectSharedObject(kMain);
        // A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_TRUE(use);
        ASSERT_EQ(use->events.at(0).type, Ev::Use);
        // The acceptance leads the same message, so even open({}) sends one event, and that alone
        // is enough to raise "CONNECT".
        events.insert(events.begin(), soEvent(Ev::UseSuccess));
        serverSends(std::move(events));
    }
    void serverSends(std::vector<SharedObjectEvent> events)
    {
        // The parameter hides the fixture's `events`, hence this->. The wait ends at the first
        // newly recorded bus event and fails if none comes, so the test must have recorded at
        // least one type that the message raises.
        const std::size_t before = this->events.size();
        // Counted up before use, so the first message has version 1, and the count goes on when a
        // second manager is opened.
        peer.injectSharedObject({kMain, ++version, false, std::move(events)});
        ASSERT_TRUE(waitUntil([&] { return this->events.size() > before; }));
    }

    std::unique_ptr<SharedObjectManager> manager;
    quint32 version = 0;
};

TEST_F(MainSharedObject, ChangeSetsGoOutSlotBySlotThenConnectOnceThenSync)
{
    ASSERT_TRUE(connectToPeer());
    // The types named here land in `events` and their payloads in `data` at the same index.
    record({u"session_id", u"presenter_name", u"frameNum", MeetingEvent::CONNECT, MeetingEvent::SYNC});
    open({soEvent(Ev::Clear),
          soEvent(Ev::Change, {{u"session_id"_s, Value(7)}, {u"presenter_name"_s, Value(u"Ann"_s)}})});
    // SYNC is recorded too, so its absence shows that the first change set ends in CONNECT alone.
    EXPECT_EQ(events, (std::vector<QString>{u"session_id"_s, u"presenter_name"_s, u"CONNECT"_s}));
    EXPECT_EQ(data[0], Value(7));
    EXPECT_EQ(model().plMainSharedObject(), &manager->proxy());
    EXPECT_TRUE(model().plMainSharedObjectSynced());
    EXPECT_EQ(model().sessionID(), 7);
    EXPECT_EQ(model().presenterName(), u"Ann"_s);

    events.clear();
    data.clear();
    serverSends({soEvent(Ev::Change, {{u"presenter_name"_s, Value(u"Bob"_s)}})});
    ASSERT_EQ(events, (std::vector<QString>{u"presenter_name"_s, u"SYNC"_s}));
    // The closing event lists the changed slots by name and code, not by value; one slot changed,
    // so there is one entry.
    EXPECT_EQ(data[1], Value::array({Value::object({{u"name"_s, u"presenter_name"_s}, {u"code"_s, u"change"_s}})}));

    // This client's own write comes back like any change; a removed slot carries no value.
    events.clear();
    data.clear();
    // The write goes out to the peer first. The server's Success then names the slot without a
    // value, so the 3 heard on the bus is the one written here.
    manager->proxy().setProperty(u"frameNum"_s, Value(3));
    ASSERT_TRUE(peer.expectSharedObject(kMain));
    serverSends({soEvent(Ev::Success, {}, {u"frameNum"_s}), soEvent(Ev::Remove, {}, {u"session_id"_s})});
    EXPECT_EQ(events, (std::vector<QString>{u"frameNum"_s, u"session_id"_s, u"SYNC"_s}));
    EXPECT_EQ(data[0], Value(3));
    EXPECT_TRUE(data[1].isNull());
    EXPECT_EQ(model().sessionID(), 0);

    // After a final failure the next manager's first change set connects again.
    model().messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::DISCONNECT, true));
    // The dispatched event alone clears this flag; the first manager lives on until open()
    // replaces it.
    EXPECT_FALSE(model().plMainSharedObjectSynced());
    events.clear();
    open({});
    EXPECT_EQ(events, std::vector<QString>{u"CONNECT"_s});
}

TEST_F(MainSharedObject, OnlyTheMeetingsOwnSlotsReachTheBus)
{
    // Anybody who may write the object names its slots: names of local
    // events, of bridged server calls and of the object's own outcome events
    // raise nothing, while every slot the meeting keeps still goes out.
    const std::vector<QStringView> hostile{MeetingEvent::ON_END_MEETING_PRESSED,
                                           MeetingEvent::MAKE_PRESENTER_SCREEN,
                                           MeetingEvent::SCREEN_SHARE_STOP,
                                           MeetingEvent::DISCONNECT,
                                           u"disconnectedMeetingEnded",
                                           MeetingEvent::ON_BUTTON_BROADCAST,
                                           MeetingEvent::OPEN_URL,
                                           MeetingEvent::ADD_MESSAGE_TO_HISTORY,
                                           MeetingEvent::SYNC,
                                           MeetingEvent::CONNECT,
                                           MeetingEvent::POLL_CREATE,
                                           u"nobodysSlot"};
    const std::vector<QStringView> meeting{u"presenter_name",
                                           u"session_status_id",
                                           u"session_id",
                                           u"content_array",
                                           u"autoRotate",
                                           u"end_url",
                                           u"audience_path",
                                           u"isAccountFree",
                                           u"defaultToConferenceCalling",
                                           u"totalWebAttendeeCount",
                                           u"totalCallerCount",
                                           u"unmutedCallerCount",
                                           u"meetingAudioMutingState",
                                           u"entry_chimes",
                                           u"session_locked",
                                           u"presenter_privacy",
                                           u"ConferenceCallingEnabled",
                                           u"meeting_title",
                                           u"meeting_host",
                                           u"meeting_date",
                                           u"meeting_time",
                                           u"meeting_welcome_message",
                                           u"isRecording",
                                           u"recordingStartPending",
                                           u"attendance_private",
                                           u"vidConfPublishing",
                                           u"PLScreenShare_on",
                                           u"PLScreenShare_size",
                                           u"PLScreenShare_RecordingPlaybackVersion",
                                           u"PLScreenShare_FileType",
                                           u"PLScreenShare_SessionsConducted",
                                           u"PLScreenShare_UserName",
                                           u"PLScreenShare_ScreenSharingSessionID",
                                           u"client_PLScreenShare_Start",
                                           u"YouTubeSharingOn",
                                           u"YouTubeVideoID",
                                           u"YouTubeCurrentState",
                                           u"YouTubeTime",
                                           u"YouTubeController",
                                           u"YouTubeLastControlTime",
                                           u"FlexPaperSharingOn",
                                           u"swfFile",
                                           u"frameNum",
                                           u"FlexPaperScroll",
                                           u"chat_status",
                                           u"chat_private",
                                           u"chat_private_participants",
                                           u"poll_status",
                                           u"poll_isPrivate"};
    ASSERT_TRUE(connectToPeer());
    std::vector<QStringView> heard = hostile;
    // The refused names are listened for as well; otherwise their silence would prove nothing.
    // They include MeetingEvent::CONNECT and MeetingEvent::SYNC, which is also how the manager's
    // own outcome events get recorded.
    heard.insert(heard.end(), meeting.begin(), meeting.end());
    record(heard);

    // One change set that interleaves both, as a hostile writer would.
    std::vector<std::pair<QString, Value>> changes;
    // The longer list sets the number of rounds. The first twelve add one name from each list;
    // after that `hostile` is used up and the rest add meeting slots.
    for (std::size_t i = 0; i < std::max(hostile.size(), meeting.size()); ++i) {
        if (i < hostile.size())
            changes.emplace_back(hostile[i].toString(), Value(u"x"_s));
        if (i < meeting.size())
            changes.emplace_back(meeting[i].toString(), Value(u"x"_s));
    }
    open({soEvent(Ev::Change, changes)});
    std::vector<QString> expected;
    for (QStringView name : meeting)
        expected.push_back(name.toString());
    // The one CONNECT at the very end is the manager's own; the slot called CONNECT, placed among
    // the others, adds none. Comparing whole lists also checks that the slots keep their order.
    expected.push_back(u"CONNECT"_s);
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(browser->opened.empty());

    // A later one of hostile names alone raises only the closing "SYNC".
    events.clear();
    changes.clear();
    for (QStringView name : hostile)
        changes.emplace_back(name.toString(), Value(1));
    // serverSends() needs some recorded event to return, and the SYNC that closes the set provides
    // it.
    serverSends({soEvent(Ev::Change, changes)});
    EXPECT_EQ(events, std::vector<QString>{u"SYNC"_s});
}

TEST_F(MainSharedObject, ServerMessagesRaisePublishingAndOpenPushedLinks)
{
    ASSERT_TRUE(connectToPeer());
    record({MeetingEvent::CONNECT, MeetingEvent::VID_CONF_START_PUBLISH, MeetingEvent::VID_CONF_STOP_PUBLISH});
    // Raises CONNECT, which takes index 0, so the publisher's payload is looked for in data[1].
    open({});
    const Value publisher = Value::object({{u"seat"_s, u"s2"_s}, {u"v"_s, true}});
    serverSends({soMessage(u"vidConfStartPublish"_s, {publisher}),
                 soMessage(u"openURL"_s, {Value(u"https://docs.example/a?b=1"_s), Value(u"_blank"_s)}),
                 soMessage(u"openURL"_s, {Value(u"javascript:alert(1)"_s), Value(u"_blank"_s)}),
                 soMessage(u"vidConfStopPublish"_s, {publisher})});
    // serverSends() returns after the first new event, but two are due on top of CONNECT. The stop
    // message is the last of the four, so once it is heard the link messages before it have had
    // their turn.
    ASSERT_TRUE(waitUntil([&] { return events.size() == 3; }));
    EXPECT_EQ(events, (std::vector<QString>{u"CONNECT"_s, u"vidConfStartPublish"_s, u"vidConfStopPublish"_s}));
    EXPECT_EQ(data[1], publisher);
    ASSERT_EQ(browser->opened.size(), 1u);
    // A pushed link is opened inside a page of the web host, with the address appended as it came.
    // The script address leaves no second entry.
    EXPECT_EQ(browser->opened[0].url.toString(),
              u"http://web.example/URLCreateFrameset.aspx?url=https://docs.example/a?b=1"_s);
    EXPECT_EQ(browser->opened[0].windowName, u"_blank"_s);
}

class PlaybackSlots : public testing_support::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // Set before the manager is built, so that its constructor already finds a playback
        // session.
        model().rootVariableVO()->setIsRecordingPlayback(true);
        model().rootVariableVO()->setWebsrv(u"web.example"_s);
        manager = std::make_unique<SharedObjectManager>();
    }
    void TearDown() override
    {
        manager.reset();
        SessionTest::TearDown();
    }

public:
    // What the player does with a recorded command: the slot, then its event.
    void replay(const QString &slot, const Value &value)
    {
        // The slot is written before the event, so a listener that looks into the proxy finds the
        // new value.
        manager->proxy().setProperty(slot, value);
        model().messageTarget()->dispatchEvent(MeetingEvent(slot, true, false, value));
    }
    // Raises the event and leaves the slot alone; the null default plays a deleted slot. It is
    // public, like replay(), because the case lambdas take a PlaybackSlots &, and C++ does not let
    // a derived test class reach protected members through a reference to its base.
    void raise(QStringView type, const Value &value = Value::null())
    {
        model().messageTarget()->dispatchEvent(MeetingEvent(type, true, false, value));
    }

    std::unique_ptr<SharedObjectManager> manager;
};

TEST_F(PlaybackSlots, MeetingLevelSlotsSetTheModel)
{
    using session::PL_ModelLocator;
    struct Case
    {
        const char *name;
        std::function<void(PlaybackSlots &)> act;
        std::function<bool(const PL_ModelLocator &)> holds;
    };
    const Value contents = Value::array({Value(u"a.pdf"_s)});
    // Slots may hold text or numbers, and the model converts: 12 becomes the name "12", the text
    // "3" becomes status 3. Values that do not fit end differently by slot: text in content_array
    // gives null, a deleted audio mode gives 0, and a deleted caller count gives NaN, which is
    // unequal to itself and so needs std::isnan().
    const std::vector<Case> cases = {
        {"presenter name",
         [](auto &t) { t.replay(u"presenter_name"_s, Value(12)); },
         [](auto &m) { return m.presenterName() == u"12"; }},
        {"status from text",
         [](auto &t) { t.replay(u"session_status_id"_s, Value(u"3"_s)); },
         [](auto &m) { return m.sessionStatusID() == 3; }},
        {"session id",
         [](auto &t) { t.replay(u"session_id"_s, Value(u"88"_s)); },
         [](auto &m) { return m.sessionID() == 88; }},
        {"content array",
         [&](auto &t) { t.replay(u"content_array"_s, contents); },
         [&](auto &m) { return m.contantArray() == contents; }},
        {"content that is no array",
         [](auto &t) { t.replay(u"content_array"_s, Value(u"x"_s)); },
         [](auto &m) { return m.contantArray().isNull(); }},
        {"end address",
         [](auto &t) { t.replay(u"end_url"_s, Value(u"https://web.example/bye"_s)); },
         [](auto &m) { return m.endURL() == u"https://web.example/bye"; }},
        {"screen-sharing session",
         [](auto &t) { t.replay(u"PLScreenShare_ScreenSharingSessionID"_s, Value(5)); },
         [](auto &m) { return m.screenSharingSessionID() == 5; }},
        {"audience path",
         [](auto &t) { t.replay(u"audience_path"_s, Value(u"/join/x"_s)); },
         [](auto &m) { return m.audiencePath() == u"/join/x"; }},
        {"audience path of a free meeting",
         [](auto &t) {
             // The slot value is the same as in the case before, but with these two set the model
             // reports the meeting code address and not "/join/x".
             PL_ModelLocator::getInstance()->rootVariableVO()->setIsAccountFreeMeeting(true);
             PL_ModelLocator::getInstance()->rootVariableVO()->setMeetingCodeUrl(u"https://web.example/m/abc"_s);
             t.replay(u"audience_path"_s, Value(u"/join/x"_s));
         },
         [](auto &m) { return m.audiencePath() == u"https://web.example/m/abc"; }},
        {"free account from text",
         [](auto &t) { t.replay(u"isAccountFree"_s, Value(u"true"_s)); },
         [](auto &m) { return m.isAccountFreeMeeting(); }},
        {"audio mode",
         [](auto &t) { t.replay(u"meetingAudioMutingState"_s, Value(u"3"_s)); },
         [](auto &m) { return m.meetingAudioMutingState() == 3; }},
        {"audio mode deleted",
         [](auto &t) { t.replay(u"meetingAudioMutingState"_s, Value()); },
         [](auto &m) { return m.meetingAudioMutingState() == 0; }},
        {"conference calling",
         [](auto &t) { t.replay(u"defaultToConferenceCalling"_s, Value(true)); },
         [](auto &m) { return m.defaultToConferenceCalling(); }},
        {"auto rotate",
         [](auto &t) {
             // The next case raises this event with null while the proxy still holds this object,
             // so it passes only if the model follows the event's value. It expects an empty
             // object then, not null.
             t.replay(u"autoRotate"_s, Value::object({{u"on"_s, true}}));
         },
         [](auto &m) { return m.slidesRotating()[u"on"].toBool(); }},
        {"auto rotate deleted",
         [](auto &t) { t.raise(u"autoRotate"); },
         [](auto &m) { return m.slidesRotating() == Value::object(); }},
        {"chimes off",
         [](auto &t) { t.replay(u"entry_chimes"_s, Value(false)); },
         [](auto &m) { return !m.entryChimesOn(); }},
        {"locked",
         [](auto &t) { t.replay(u"session_locked"_s, Value(true)); },
         [](auto &m) { return m.isSessionLocked(); }},
        {"presenter privacy",
         [](auto &t) { t.replay(u"presenter_privacy"_s, Value(1)); },
         [](auto &m) { return m.presenterPrivacyOn(); }},
        {"video playing",
         [](auto &t) {
             // Playing takes both sharing switched on and player state 1, here given as text. The
             // next case changes the state to 2 and leaves sharing on.
             t.replay(u"YouTubeSharingOn"_s, Value(true));
             t.replay(u"YouTubeCurrentState"_s, Value(u"1"_s));
         },
         [](auto &m) { return m.isYouTubeVideoPlaying(); }},
        {"video paused",
         [](auto &t) { t.replay(u"YouTubeCurrentState"_s, Value(2)); },
         [](auto &m) { return !m.isYouTubeVideoPlaying(); }},
        {"video sharing off while playing",
         [](auto &t) {
             // Sharing is still on from two cases earlier, so state 1 means playing until sharing
             // is switched off.
             t.replay(u"YouTubeCurrentState"_s, Value(1));
             t.replay(u"YouTubeSharingOn"_s, Value(false));
         },
         [](auto &m) { return !m.isYouTubeVideoPlaying(); }},
        {"web attendees",
         [](auto &t) { t.replay(u"totalWebAttendeeCount"_s, Value(u"14"_s)); },
         [](auto &m) { return m.totalWebAttendeeCount() == 14; }},
        {"callers deleted",
         [](auto &t) { t.raise(u"totalCallerCount"); },
         [](auto &m) { return std::isnan(m.totalCallerCount()); }},
    };
    // One model serves the whole table, so what a case leaves behind is there for the next, and
    // cases that build on others must keep their place.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.act(*this);
        EXPECT_TRUE(c.holds(model()));
    }
}

TEST_F(PlaybackSlots, UnmutedCallersRefreshTheTalkControlsAndNoSyncEverComes)
{
    // Declared before `context` and so destroyed after it; the listeners registered with that
    // context write into this vector through a reference.
    std::vector<QString> heard;
    QObject context;
    for (QStringView type : {MeetingEvent::SEND_BROADCAST_BUTTON_EVENT, MeetingEvent::CONNECT, MeetingEvent::SYNC})
        model().messageTarget()->listen(type, &context, [&](const session::BusEvent &e) { heard.push_back(e.type()); });
    replay(u"unmutedCallerCount"_s, Value(26));
    EXPECT_EQ(model().unmutedCallerCount(), 26);
    EXPECT_EQ(heard, std::vector<QString>{u"sendBroadcastButtonEvent"_s});
    EXPECT_EQ(manager->proxy().client(), nullptr);
    EXPECT_FALSE(model().plMainSharedObjectSynced());
    // The model reads slots through the proxy it was given.
    EXPECT_FALSE(model().isScreenShareOn());
    // No event is raised after this write, so the model can learn of it just by looking into the
    // proxy when asked.
    manager->proxy().setProperty(u"PLScreenShare_on"_s, Value(true));
    EXPECT_TRUE(model().isScreenShareOn());
}

TEST_F(PlaybackSlots, OnlyWebAddressesOfPushedLinksReachTheBrowser)
{
    const QString frame = u"http://web.example/URLCreateFrameset.aspx?url="_s;
    struct Case
    {
        QString data;
        QString opened; // empty: nothing opened
        QString window;
    };
    const std::vector<Case> cases = {
        {u"http://docs.example/a.pdf,_blank"_s, frame + u"http://docs.example/a.pdf"_s, u"_blank"_s},
        {u"https://docs.example/b,agenda"_s, frame + u"https://docs.example/b"_s, u"agenda"_s},
        {u"notes/page.html,_blank"_s, frame + u"notes/page.html"_s, u"_blank"_s},
        {u"javascript:alert(document.cookie),_blank"_s, {}, {}},
        {u" JavaScript:alert(1)"_s, {}, {}},
        {u"java\tscript:alert(1),_blank"_s, {}, {}},
        {u"file:///etc/passwd,_blank"_s, {}, {}},
        {u",_blank"_s, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.data.toStdString());
        // Each row counts from zero, so a link opened by an earlier row cannot be taken for its
        // own.
        browser->opened.clear();
        raise(MeetingEvent::OPEN_URL, Value(c.data));
        if (c.opened.isEmpty()) {
            EXPECT_TRUE(browser->opened.empty());
            continue;
        }
        ASSERT_EQ(browser->opened.size(), 1u);
        EXPECT_EQ(browser->opened[0].url.toString(), c.opened);
        EXPECT_EQ(browser->opened[0].windowName, c.window);
    }

    // Without a web host nothing can be opened; a recorder instance opens nothing.
    browser->opened.clear();
    model().rootVariableVO()->setWebsrv({});
    raise(MeetingEvent::OPEN_URL, Value(u"https://docs.example/,_blank"_s));
    // The host is restored first, so the recorder flag alone has to stop the next two attempts,
    // one over the bus and one by direct call. `opened` is not cleared in between, so the single
    // check at the end covers them all.
    model().rootVariableVO()->setWebsrv(u"web.example"_s);
    model().rootVariableVO()->setIsRecordingApp(true);
    raise(MeetingEvent::OPEN_URL, Value(u"https://docs.example/,_blank"_s));
    manager->openURL(u"https://docs.example/"_s, u"_blank"_s);
    EXPECT_TRUE(browser->opened.empty());
}

TEST_F(PlaybackSlots, TheEndAddressIsHandedOnOnlyWhenItIsAWebAddress)
{
    // Stricter than for pushed links: the relative "thanks.html" is refused here, although a
    // relative link is opened above. The refused rows come after accepted ones, so they also show
    // that no earlier address lingers.
    const std::pair<QString, bool> cases[] = {
        {u"https://web.example/thanks"_s, true},
        {u"http://web.example/"_s, true},
        {u"javascript:alert(1)"_s, false},
        {u"thanks.html"_s, false},
        {QString(), false},
        {u"file:///tmp/x"_s, false},
    };
    for (const auto &[address, opens] : cases) {
        SCOPED_TRACE(address.toStdString());
        // A null QString is replayed as a null value, not as empty text.
        replay(u"end_url"_s, address.isNull() ? Value::null() : Value(address));
        // Static and without arguments, so it has to draw on process-wide state, here the model
        // that the replay has just changed.
        const auto url = SharedObjectManager::endAddress();
        EXPECT_EQ(url.has_value(), opens);
        if (url) {
            EXPECT_EQ(url->toString(), address);
        }
    }
}

} // namespace
