/*
 * Drives the poll windows by touch, with shared objects and a server connection that live in the
 * test. The fixture hands these to the model, a test fills them as the server would, and a
 * PollManager made afterwards puts its window on the pop-up layer that the harness shows. A vote
 * travels from the tapped answer through the live poll to a recorded server call. The manager has
 * to go before the objects it was given, both between window sizes and at the end.
 */
#include "../../session/SessionFixture.h"
#include "QuickHarness.h"

#include "controls/Fonts.h"
#include "controls/PopUpLayer.h"
#include "features/polls/PollContainer.h"
#include "features/polls/PollManager.h"
#include "session/MeetingEvent.h"
#include "session/SharedObjectProxy.h"

#include <QQuickItem>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

// Registers the statically linked QML modules, without which the qrc:/Velmora/... skin could not
// be loaded.
Q_IMPORT_QML_PLUGIN(Velmora_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_PollsPlugin)

using namespace Qt::StringLiterals;
using session::MeetingEvent;

namespace {

class PollsSkin : public testing_support::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        controls::loadFonts();
        controls::PopUpLayer::setMain(&layer);
        model().setPlMainSharedObject(&main);
        model().setPlStoredPollsSharedObject(&stored);
        model().setPlNetConnection(&calls);
    }
    void TearDown() override
    {
        // The manager goes while everything it uses is still in place. The model's pointers are
        // cleared next, because the objects are members of this fixture and are destroyed before
        // the base class is.
        manager.reset();
        model().setPlNetConnection(nullptr);
        model().setPlStoredPollsSharedObject(nullptr);
        model().setPlMainSharedObject(nullptr);
        controls::PopUpLayer::setMain(nullptr);
        SessionTest::TearDown();
    }
    session::SharedObjectProxy main{u"main"_s, nullptr};
    session::SharedObjectProxy stored{u"polls_so"_s, nullptr};
    controls::PopUpLayer layer;
    testing_support::FakeServerCalls calls;
    std::unique_ptr<polls::PollManager> manager;

    void dispatch(QStringView type) { model().messageTarget()->dispatchEvent(MeetingEvent(type)); }
};

TEST_F(PollsSkin, AttendeeVotesByTouchAndSubmitIsNotOfferedAgain)
{
    for (const QSize size : {QSize(1280, 800), QSize(800, 1280)}) {
        testing_support::QuickHarness harness(size);
        ASSERT_TRUE(harness.show(QUrl(u"qrc:/Velmora/Controls/PopUpLayerSkin.qml"_s),
                                 {{u"host"_s, QVariant::fromValue(&layer)}}));
        // Set before the manager is made, so the manager finds a poll under way from the start and
        // has a window to show an attendee.
        main.setProperty(u"poll_status"_s, amf::Value(3));
        manager = std::make_unique<polls::PollManager>();
        polls::PollContainer *window = manager->popUpReference();
        ASSERT_TRUE(window);
        dispatch(MeetingEvent::CONNECT);
        polls::LivePoll *live = window->theLivePoll();
        live->applySlot(u"question"_s, u"change"_s, amf::Value(u"Lunch <b>where</b>?"_s));
        // The array starts with a null, so the answers count from 1: Pizza is Answer1 and Noodles
        // is Answer2. The vote for Noodles is therefore 2, with nothing to add or take away.
        live->applySlot(u"answers"_s,
                        u"change"_s,
                        amf::Value::array({amf::Value::null(), amf::Value(u"Pizza"_s), amf::Value(u"Noodles"_s)}));
        ASSERT_TRUE(harness.waitFor([&] { return harness.find(u"Answer2"_s) != nullptr; }));
        // The topic must come through with its tags as typed characters, not turned into bold
        // text.
        EXPECT_EQ(harness.find(u"txtTopicLabel"_s)->property("text").toString(), u"Lunch <b>where</b>?"_s);
        EXPECT_FALSE(harness.find(u"formItem3"_s)->isVisible());
        // The window takes the size and places of what it shows on the next polish: tap once it has.
        ASSERT_TRUE(harness.waitFor([&] {
            const QQuickItem *frame = harness.find(u"pollComponent"_s);
            const QQuickItem *first = harness.find(u"Answer1"_s);
            const QQuickItem *second = harness.find(u"Answer2"_s);
            if (!frame || !first || !second || frame->height() != frame->implicitHeight())
                return false;
            const QRectF inFrame = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
            const QPointF a = first->mapToScene({0, 0}), b = second->mapToScene({0, second->height()});
            return b.y() > a.y() + first->height() && inFrame.contains(b);
        }));
        ASSERT_TRUE(harness.tap(u"Answer2"_s));
        // The choice is held in the live poll as soon as the answer is tapped; the call to the
        // server is checked after the submit button.
        EXPECT_EQ(live->myVote(), 2);
        ASSERT_TRUE(harness.tap(u"btnSubmit"_s));
        ASSERT_FALSE(calls.calls.empty());
        EXPECT_EQ(calls.calls.back().method, u"PL_Tallivex.m_PL_Tallivex.vote"_s);
        EXPECT_TRUE(harness.waitFor([&] { return !harness.find(u"btnSubmit"_s)->isVisible(); }));
        harness.screenshot(u"poll-voting-"_s + QString::number(size.width()));
        manager.reset();
        // The layer is shared by both rounds, so the old window must have left it before the next
        // one opens.
        ASSERT_TRUE(harness.waitFor([&] { return layer.rowCount() == 0; }));
    }
}

// The keys begin with the poll's place among the stored ones, which is not its id: place 1 holds
// the poll with id 5. Monday has 2 of 3 votes, 66.7 per cent, and is shown as 67%. The two spaces
// before the bracket are part of the label.
TEST_F(PollsSkin, PresenterSeesTheStoredPolls)
{
    model().setIsPresenter(true);
    stored.setProperty(u"PollCount"_s, amf::Value(1));
    stored.setProperty(u"1_PollID"_s, amf::Value(u"5"_s));
    stored.setProperty(u"1_PollTopic"_s, amf::Value(u"Which day?"_s));
    stored.setProperty(u"1_PollOption1"_s, amf::Value(u"Monday"_s));
    stored.setProperty(u"1_PollOption1Votes"_s, amf::Value(2));
    stored.setProperty(u"1_PollOption2"_s, amf::Value(u"Friday"_s));
    stored.setProperty(u"1_PollOption2Votes"_s, amf::Value(1));
    testing_support::QuickHarness harness({1024, 768});
    ASSERT_TRUE(
        harness.show(QUrl(u"qrc:/Velmora/Controls/PopUpLayerSkin.qml"_s), {{u"host"_s, QVariant::fromValue(&layer)}}));
    manager = std::make_unique<polls::PollManager>();
    manager->displayPollPopup();
    dispatch(MeetingEvent::CONNECT);
    ASSERT_TRUE(harness.waitFor([&] { return harness.find(u"lblPercent1"_s) != nullptr; }));
    EXPECT_EQ(harness.find(u"lblPercent1"_s)->property("text").toString(), u"Monday  (67%)"_s);
    EXPECT_TRUE(harness.find(u"btnBeginVoting"_s)->isVisible());
    harness.screenshot(u"poll-list"_s);
}

} // namespace
