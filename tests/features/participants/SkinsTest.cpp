// The attendee list and the dial-in panel as a person sees and taps them.

#include "MemorySlotStore.h"
#include "QuickHarness.h"
#include "SessionFixture.h"
#include "controls/Fonts.h"
#include "controls/PopUpLayer.h"
#include "features/participants/AttendeeList.h"
#include "features/participants/MeetingAudioMutingStates.h"
#include "features/participants/UserSlot.h"
#include "session/SharedObjectProxy.h"

#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Velmora_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_ParticipantsPlugin)

using namespace Qt::StringLiterals;
using participants::AttendeeList;

namespace {

class AttendeeSkinTest : public testing_support::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        controls::loadFonts();
        controls::PopUpLayer::setMain(&layer);
        model().setPlNetConnection(&calls);
        model().setUniqueUserId(7);
        model().currentUser()->setUniqueID(7);
        model().messageTarget()->listen(AttendeeList::DISCONNECT_CLIENT, &layer, [this](const session::BusEvent &e) {
            removed.push_back(e.eventData().toNumber());
        });
        list = std::make_unique<AttendeeList>([this](AttendeeList &) { return &store; });
        list->onConnect();
        calls.answer(0, true);
    }
    void TearDown() override
    {
        list.reset();
        controls::PopUpLayer::setMain(nullptr);
        SessionTest::TearDown();
    }
    void fill(int count)
    {
        std::vector<rtmp::SharedObject::Change> changes;
        for (int i = 1; i <= count; ++i) {
            const QString name = participants::UserSlot::slotName(i);
            const bool own = i == 7;
            store.slots.insert(
                name,
                amf::Value::object({{u"uniqueID"_s, i},
                                    {u"name"_s, own ? u"Me"_s : u"<b>Guest</b> %1"_s.arg(i)},
                                    {u"status"_s, i % 3 == 0 ? 1 : 0},
                                    {u"priority"_s, own ? 2 : 20},
                                    {u"deviceType"_s, own ? u"android_tablet"_s : u"desktop"_s},
                                    {u"hasSelectedPhone"_s, i % 2 == 0},
                                    {u"freeSwitchMemberID"_s, i % 4 == 0 ? amf::Value(u"m"_s) : amf::Value()},
                                    {u"isBroadcastingWebcam"_s, i == 5}}));
            changes.push_back({name, u"change"_s});
        }
        list->merge(changes);
    }

    testing_support::FakeServerCalls calls;
    testing_support::MemorySlotStore store;
    controls::PopUpLayer layer;
    std::unique_ptr<AttendeeList> list;
    std::vector<double> removed;
};

TEST_F(AttendeeSkinTest, APresenterTapsARowToRemoveTheParticipant)
{
    model().setIsPresenter(true);
    fill(12);
    for (const QSize size : {QSize(1280, 800), QSize(800, 1280)}) {
        testing_support::QuickHarness harness(size);
        QQuickItem *root = harness.show(QUrl(u"qrc:/Velmora/Participants/AttendeeListSkin.qml"_s),
                                        {{u"host"_s, QVariant::fromValue(list.get())}});
        ASSERT_NE(root, nullptr);
        root->setSize({320, double(size.height())});
        ASSERT_TRUE(harness.waitFor([&] { return harness.find(u"attendeeRow_0"_s) != nullptr; }));
        ASSERT_NE(harness.find(u"btnPresenterOnly"_s), nullptr);
        EXPECT_TRUE(harness.find(u"btnPresenterOnly"_s)->isVisible());
        harness.screenshot(u"attendee-list-%1x%2"_s.arg(size.width()).arg(size.height()));
    }
    testing_support::QuickHarness harness({1024, 768});
    QQuickItem *root = harness.show(QUrl(u"qrc:/Velmora/Participants/AttendeeListSkin.qml"_s),
                                    {{u"host"_s, QVariant::fromValue(list.get())}});
    root->setSize({320, 768});
    ASSERT_TRUE(harness.tap(u"attendeeRow_0"_s));
    ASSERT_TRUE(harness.waitFor([&] {
        QQuickItem *options = harness.find(u"options"_s);
        return options && options->isVisible();
    }));
    harness.screenshot(u"attendee-row-options"_s);
    ASSERT_TRUE(harness.tap(u"btnDisconnect"_s));
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0], list->rows()->at(0)->uniqueID());
}

TEST_F(AttendeeSkinTest, AnAttendeeIsNotOfferedThePresentersControls)
{
    fill(3);
    testing_support::QuickHarness harness({1024, 768});
    QQuickItem *root = harness.show(QUrl(u"qrc:/Velmora/Participants/AttendeeListSkin.qml"_s),
                                    {{u"host"_s, QVariant::fromValue(list.get())}});
    root->setSize({320, 768});
    ASSERT_NE(harness.find(u"btnPresenterOnly"_s), nullptr);
    EXPECT_FALSE(harness.find(u"btnPresenterOnly"_s)->isVisible());
    EXPECT_FALSE(harness.find(u"meetingAudioState"_s)->isVisible());
    ASSERT_TRUE(harness.tap(u"attendeeRow_0"_s));
    QQuickItem *options = harness.find(u"options"_s);
    EXPECT_TRUE(!options || !options->isVisible());
}

TEST_F(AttendeeSkinTest, TheMeetingOptionsSwitchesAreTappedAndFollowTheMeeting)
{
    session::SharedObjectProxy main{u"pelorin_presentation"_s, nullptr};
    model().setPlMainSharedObject(&main);
    participants::MeetingAudioMutingStates dialog;
    testing_support::QuickHarness harness;
    ASSERT_TRUE(harness.show(QUrl(u"qrc:/Velmora/Participants/MeetingAudioMutingStatesSkin.qml"_s),
                             {{u"host"_s, QVariant::fromValue(&dialog)}}));
    const auto checked = [&](const QString &box) {
        QQuickItem *mark = harness.find(box);
        return mark && mark->property("checked").toBool();
    };
    EXPECT_FALSE(checked(u"chkLock"_s));
    ASSERT_TRUE(harness.tap(u"chkLock"_s));
    EXPECT_EQ(main.getProperty(u"session_locked"), amf::Value(true));
    // The box shows what the meeting holds: the server's answer, either way.
    model().setIsSessionLocked(true);
    EXPECT_TRUE(checked(u"chkLock"_s));
    model().setIsSessionLocked(false);
    EXPECT_FALSE(checked(u"chkLock"_s));
    ASSERT_TRUE(harness.tap(u"chkPresenterPrivacy"_s));
    EXPECT_EQ(main.getProperty(u"presenter_privacy"), amf::Value(true));
    harness.screenshot(u"meeting-options-switches"_s);
    model().setPlMainSharedObject(nullptr);
}

} // namespace
