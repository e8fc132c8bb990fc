// The attendee list over an in-memory shared object: change sets become rows
// in order, the events the shell and the phone bridge wait for, the own slot
// kept in step, bad slots skipped, and the rows' actions.

#include "features/participants/AttendeeList.h"
#include "MemorySlotStore.h"
#include "QtPrinters.h"
#include "SessionFixture.h"
#include "controls/PopUpLayer.h"
#include "controls/SessionControlButton.h"
#include "features/devices/WebcamManager.h"
#include "features/participants/AttendeeListItemRenderer.h"
#include "features/participants/MuteActions.h"
#include "features/participants/UserSlot.h"
#include "session/MeetingEvent.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using participants::AttendeeList;
using participants::AttendeeListModel;
using Change = rtmp::SharedObject::Change;
using Event = session::MeetingEvent;

namespace {

// Id of the local participant in these tests. The slot name literal "7_object" used further down
// is built from it, so the two have to change together.
constexpr double kOwn = 7;

// Fills in a plausible desktop viewer, then lays the extras over it. An extra with the same key
// wins over the default: {priority, 2} turns the viewer's 20 into a presenter's 2, and {name, 12}
// puts a number where the list expects text.
amf::Value record(double id, const QString &name, double status = 0, const amf::Members &extra = {})
{
    amf::Value r = amf::Value::object({{u"uniqueID"_s, id},
                                       {u"name"_s, name},
                                       {u"status"_s, status},
                                       {u"priority"_s, 20},
                                       {u"deviceType"_s, u"desktop"_s}});
    for (auto &m : extra)
        r.set(m.key, m.value);
    return r;
}

// Drives the list from both ends: the fake server calls answer its requests, the in-memory store
// plays the shared object, and the bus events it raises are collected as strings. A test changes
// slots through serve() or merge() and then reads rows, events, store writes or pop-ups.
class AttendeeListTest : public testing_support::SessionTest
{
protected:
    // The own id goes into the model and into the current user before the list exists, since the
    // list tells its own slot from the others by it. The connect call has been answered by the
    // end, so a test starts with a live store, no rows and an empty event log.
    void SetUp() override
    {
        SessionTest::SetUp();
        model().setPlNetConnection(&calls);
        model().setUniqueUserId(kOwn);
        model().currentUser()->setUniqueID(kOwn);
        model().currentUser()->setName(u"Me"_s);
        controls::PopUpLayer::setMain(&layer);
        // Listening starts before the list is built, so what it raises while connecting is
        // recorded too and then dropped by the clear at the end.
        for (QStringView type : {Event::ATTENDANCE_LIST_INIT,
                                 Event::ATTENDEE_ADDED,
                                 Event::ATTENDEE_REMOVED,
                                 Event::ATTENDANCE_UPDATE,
                                 Event::ON_CONF_CALL_JOINED,
                                 Event::ON_CONF_CALL_LEFT,
                                 AttendeeList::MAKE_PRESENTER,
                                 AttendeeList::MAKE_VIEWER})
            model().messageTarget()->listen(type, &layer, [this, type](const session::BusEvent &e) {
                // A numeric payload is appended to the type, giving "attendee_added 3"; an event
                // with other data or none is recorded by its type alone.
                events.push_back(type.toString() +
                                 (e.eventData().isNumber() ? u" "_s + e.eventData().toString() : QString()));
            });
        list = std::make_unique<AttendeeList>([this](AttendeeList &) { return &store; });
        // Watches the row signals during each test and aborts the run as soon as the model breaks
        // the item model contract, for example by announcing an insert that does not match the row
        // count.
        tester = std::make_unique<QAbstractItemModelTester>(list->rows(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        list->onConnect();
        // Exactly one request goes out on connecting. If this fails, the test body is skipped, so
        // the index 0 used below is known to exist.
        ASSERT_EQ(calls.calls.size(), 1u);
        EXPECT_EQ(calls.calls[0].method, AttendeeList::CONNECT_CALL.toString());
        // The successful answer is what lets the list take its store;
        // AFailedConnectCallShowsTheMessageAndOpensNothing covers the other outcome.
        calls.answer(0, true);
        events.clear();
    }
    // The tester observes the list's rows, so it goes first. The main pop-up layer is a member of
    // this fixture and must be unset before the fixture dies, or the static pointer would outlast
    // it.
    void TearDown() override
    {
        tester.reset();
        list.reset();
        controls::PopUpLayer::setMain(nullptr);
        SessionTest::TearDown();
    }
    // The server writes a slot and the change set arrives.
    void serve(const std::vector<std::pair<QString, amf::Value>> &upserts, const std::vector<QString> &deletes = {},
               bool clearFirst = false)
    {
        // A change carries just a slot name and a code, and the list reads the value from the
        // store, so the store is brought up to date before merge() runs. The set is ordered clear,
        // changes, deletes. A name given in both arguments is therefore gone from the store when
        // its "change" entry is read, and the set ends with a delete.
        std::vector<Change> changes;
        if (clearFirst)
            changes.push_back({{}, u"clear"_s});
        for (auto &[name, value] : upserts) {
            store.slots.insert(name, value);
            changes.push_back({name, u"change"_s});
        }
        for (const QString &name : deletes) {
            store.slots.remove(name);
            changes.push_back({name, u"delete"_s});
        }
        list->merge(changes);
    }
    // Reads the names in row order, so comparing the result checks the sorting as well as the
    // content.
    std::vector<QString> names() const
    {
        std::vector<QString> out;
        for (session::User *u : list->rows()->usersList())
            out.push_back(u->name());
        return out;
    }
    // Pairs the slot name with its record in the shape serve() takes: id 3 gives the name
    // "3_object" and a record whose uniqueID is 3. The two ids have to agree, because deletes go
    // by the name and rows by the record.
    static std::pair<QString, amf::Value> slot(double id, const QString &name, double status = 0,
                                               const amf::Members &extra = {})
    {
        return {participants::UserSlot::slotName(id), record(id, name, status, extra)};
    }

    // Keeps each request in order, the connect call included, so index 0 stays taken by SetUp and
    // a later request is found by its method or from the end.
    testing_support::FakeServerCalls calls;
    testing_support::MemorySlotStore store;
    controls::PopUpLayer layer;
    // Declared after the store, the calls and the layer it works with, so it would be destroyed
    // before them even without the reset in TearDown.
    std::unique_ptr<AttendeeList> list;
    std::unique_ptr<QAbstractItemModelTester> tester;
    std::vector<QString> events;
};

TEST_F(AttendeeListTest, TheFirstChangeSetFillsSortedRowsAndRaisesInitOnce)
{
    model().setIsAttendeeListSoundNotificationOn(true);
    QSignalSpy sounds(list.get(), &AttendeeList::notifySound);
    store.slots.insert(participants::UserSlot::slotName(kOwn), record(kOwn, u"Me"_s));
    serve({slot(kOwn, u"Me"_s), slot(3, u"adam"_s), slot(4, u"Zoe"_s)}, {}, true);
    // Upper case sorts before lower case: "Zoe" stands ahead of "adam" because Z is 90 and a is
    // 97.
    EXPECT_EQ(names(), (std::vector<QString>{u"Me"_s, u"Zoe"_s, u"adam"_s}));
    // One sound for each of the three new rows, the own one included.
    EXPECT_EQ(sounds.count(), 3);
    // Three new rows raise a single attendee_added. Its number is the size of the list after the
    // merge and not the number of newcomers, as the next set shows: one more attendee gives 4.
    EXPECT_EQ(events, (std::vector<QString>{u"attendee_added 3"_s, u"ATTENDANCE_LIST_INIT"_s, u"attendance_update"_s}));
    EXPECT_TRUE(list->firstChangeOccurred());
    // The current participant's set-up wrote the own record.
    EXPECT_EQ(store.writes.back(), participants::UserSlot::slotName(kOwn));
    EXPECT_FALSE(store.slots.value(u"7_object"_s)[u"hasMic"].toBool());

    events.clear();
    // The second set raises no ATTENDANCE_LIST_INIT, since that event belongs to the first fill.
    serve({slot(5, u"bob"_s)});
    EXPECT_EQ(events, (std::vector<QString>{u"attendee_added 4"_s, u"attendance_update"_s}));
}

// A camera list that counts how often a camera is opened.
struct CountingCameras final : media::CameraDevices
{
    QStringList names() const override { return list; }
    std::unique_ptr<media::Camera> open(int) const override
    {
        // open() is const in the interface, hence the mutable counter. Returning null is enough
        // here, because the test expects that nobody opens a camera.
        ++opened;
        return nullptr;
    }
    QStringList list;
    mutable int opened = 0;
};

TEST_F(AttendeeListTest, TheOwnRecordTellsWhetherACameraIsThereWithoutOpeningIt)
{
    CountingCameras cameras;
    cameras.list = {u"front"_s};
    // The manager exists before the first change set, so the own record written during that set
    // can already tell that a camera is present.
    devices::WebcamManager manager(cameras);
    serve({slot(kOwn, u"Me"_s)}, {}, true);
    EXPECT_TRUE(store.slots.value(u"7_object"_s)[u"hasCam"].toBool());
    EXPECT_FALSE(model().NO_CAMS_FOUND());
    // The camera goes; asked again, the list tells the own slot so.
    cameras.list.clear();
    model().messageTarget()->dispatchEvent(Event(u"onNoCamFound"_s));
    EXPECT_FALSE(store.slots.value(u"7_object"_s)[u"hasCam"].toBool());
    EXPECT_TRUE(model().NO_CAMS_FOUND());
    EXPECT_EQ(cameras.opened, 0);
}

TEST_F(AttendeeListTest, APresenterSeesTheNumberOfAttendeesOnTheBarsButton)
{
    // The bar names its attendees button as the control bar does.
    controls::SessionControlButton button;
    // A plain object with a dynamic property stands for the control bar. The button is stored as a
    // QObject pointer, the type the property is read back with.
    QObject bar;
    bar.setProperty("btnAttendees", QVariant::fromValue(static_cast<QObject *>(&button)));
    model().setSessionMainControls(&bar);
    model().setIsPresenter(true);
    serve({slot(kOwn, u"Me"_s), slot(3, u"adam"_s), slot(4, u"Zoe"_s)}, {}, true);
    // The count is looked at after one scheduler frame has run. It covers the own row too, hence
    // 3.
    scheduler.runFrame();
    EXPECT_EQ(button.notificationCount(), 3);
    // The bar and the button are locals, so the model must let go of the bar before they are
    // destroyed.
    model().setSessionMainControls(nullptr);
}

TEST_F(AttendeeListTest, InitWaitsForAChangeSetThatEndsWithAChange)
{
    // None of these three sets may raise the init event: a lone clear, an empty set, and a change
    // followed by a delete of the same slot. The last entry decides, so the set that ends with the
    // change of slot 4 raises it, once.
    list->merge({{{}, u"clear"_s}});
    list->merge({});
    serve({slot(3, u"a"_s)}, {u"3_object"_s});
    EXPECT_TRUE(std::find(events.begin(), events.end(), u"ATTENDANCE_LIST_INIT"_s) == events.end());
    serve({slot(4, u"b"_s)});
    EXPECT_EQ(std::count(events.begin(), events.end(), u"ATTENDANCE_LIST_INIT"_s), 1);
}

TEST_F(AttendeeListTest, RowsMoveToTheirPlaceAndRaisedHandsComeFirst)
{
    serve({slot(1, u"ann"_s), slot(2, u"bea"_s), slot(3, u"cal"_s)});
    // The spies are attached after the first fill, which leaves whatever signals that fill raised
    // out of the counts below.
    QSignalSpy moved(list->rows(), &QAbstractItemModel::rowsMoved);
    QSignalSpy reset(list->rows(), &QAbstractItemModel::modelReset);
    // Status 1 lifts cal over the two rows with status 0, although its name sorts last.
    serve({slot(3, u"cal"_s, 1)});
    EXPECT_EQ(names(), (std::vector<QString>{u"cal"_s, u"ann"_s, u"bea"_s}));
    // Status 5 sorts behind status 0, so ann drops below bea despite the name.
    serve({slot(1, u"ann"_s, 5)});
    EXPECT_EQ(names(), (std::vector<QString>{u"cal"_s, u"bea"_s, u"ann"_s}));
    // A new row goes straight to its sorted place: behind the raised hand, ahead of bea by name,
    // and ahead of ann by status. It is an insert, so the move count stays at the two made by cal
    // and ann.
    serve({slot(0, u"aaron"_s)});
    EXPECT_EQ(names(), (std::vector<QString>{u"cal"_s, u"aaron"_s, u"bea"_s, u"ann"_s}));
    EXPECT_EQ(moved.count(), 2);
    EXPECT_EQ(reset.count(), 0) << "after the first fill, single rows change";
    // isTalking is no part of the sort order, so the row is updated where it stands.
    serve({slot(2, u"bea"_s, 0, {{u"isTalking"_s, true}})});
    EXPECT_EQ(moved.count(), 2) << "a change that keeps the place moves nothing";
    EXPECT_EQ(list->rows()->rowCount(), 4);
}

TEST_F(AttendeeListTest, DeletesRemoveByTheIdBeforeTheUnderscore)
{
    serve({slot(17, u"x"_s), slot(18, u"y"_s)});
    events.clear();
    // The change set is merged directly and the store still holds slot 17, so the row goes because
    // of the delete code and not because the value is missing. The id 99 has no row and is passed
    // over without disturbing the rest of the set.
    list->merge({{u"17_object"_s, u"delete"_s}, {u"99_object"_s, u"delete"_s}});
    EXPECT_EQ(names(), (std::vector<QString>{u"y"_s}));
    EXPECT_EQ(events.front(), u"attendee_removed 1"_s);
}

TEST_F(AttendeeListTest, AMarkupNameReachesTheTooltipAsItStands)
{
    // The row's tooltip is plain (escaped where it draws), so the role holds the name untouched.
    const QString name = u"<img src=\"http://127.0.0.1:1/x.png\"> <b>Mallory</b> the long-named"_s;
    serve({slot(3, name)});
    EXPECT_EQ(list->rows()->index(0).data(AttendeeListModel::NameToolTipRole).toString(), name);
}

TEST_F(AttendeeListTest, BadSlotsAreSkipped)
{
    // Slot 1 is no object, slot 2 has no id, slot 3 has its id as text, and slot 5 is announced
    // below without being in the store. Each is left out, and the set goes on to slot 4, whose
    // numeric id is enough for a row.
    store.slots.insert(u"1_object"_s, u"not a record"_s);
    store.slots.insert(u"2_object"_s, amf::Value::object({{u"name"_s, u"no id"_s}}));
    store.slots.insert(u"3_object"_s, amf::Value::object({{u"uniqueID"_s, u"3"_s}}));
    // Wrong types read as missing values, never as plausible ones.
    store.slots.insert(
        u"4_object"_s,
        record(4, u"typed"_s, 0, {{u"name"_s, 12}, {u"isSelfMuted"_s, u"true"_s}, {u"status"_s, u"1"_s}}));
    list->merge({{u"1_object"_s, u"change"_s},
                 {u"2_object"_s, u"change"_s},
                 {u"3_object"_s, u"change"_s},
                 {u"4_object"_s, u"change"_s},
                 {u"5_object"_s, u"change"_s}});
    ASSERT_EQ(list->rows()->rowCount(), 1);
    const session::User &u = *list->rows()->at(0);
    // The number given as a name reads as an empty string, the text "true" as false, and the text
    // "1" as NaN, so that slot does not pass for a raised hand.
    EXPECT_EQ(u.name(), u""_s);
    EXPECT_FALSE(u.isSelfMuted());
    EXPECT_TRUE(std::isnan(u.status()));
}

TEST_F(AttendeeListTest, TheOwnSlotDrivesTheCurrentParticipant)
{
    serve({slot(kOwn, u"Me"_s, 4, {{u"allowSharing"_s, true}})});
    // The current user is an object apart from the list's rows, and the own slot is copied into
    // it. The sharing permission lands in two places, the model and the user.
    EXPECT_EQ(model().currentUser()->status(), 4);
    EXPECT_TRUE(model().myAllowSharing());
    EXPECT_TRUE(model().currentUser()->allowSharing());
    events.clear();
    // Joined and left follow the member id as it appears and disappears. The first set brings m1
    // and raises joined, the second repeats it and raises nothing, the third lacks it and raises
    // left.
    serve({slot(kOwn, u"Me"_s, 4, {{u"freeSwitchMemberID"_s, u"m1"_s}})});
    serve({slot(kOwn, u"Me"_s, 4, {{u"freeSwitchMemberID"_s, u"m1"_s}})});
    serve({slot(kOwn, u"Me"_s, 4)});
    EXPECT_EQ(std::count(events.begin(), events.end(), u"onConfCallJoined"_s), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), u"onConfCallLeft"_s), 1);
}

TEST_F(AttendeeListTest, TheBridgesStateOfTheOwnLegDecidesTheForcedChecks)
{
    namespace Actions = participants::MuteActions;
    // Telephone requests keep 2 s from the start and from each other. This jump clears the first
    // gap, and the 3000 ms steps below clear the later ones; without them a request would be held
    // back and the checks would see the previous one.
    scheduler.advance(10'000);
    // Leaves out the connect call from SetUp, so the result holds what the mute logic sent.
    const auto phoneCalls = [this] {
        std::vector<QString> out;
        for (const auto &c : calls.calls)
            if (c.method != AttendeeList::CONNECT_CALL)
                out.push_back(c.method);
        return out;
    };
    // Listen only: the own client has the bridge mute its paired telephone, and the bridge says it has.
    model().setMeetingAudioMutingState(3);
    const amf::Members paired = {{u"hasSelectedPhone"_s, true}, {u"freeSwitchMemberID"_s, u"m1"_s}};
    serve({slot(kOwn, u"Me"_s, 0, paired)});
    EXPECT_EQ(phoneCalls(), (std::vector<QString>{Actions::MUTE_PHONE.toString()}));
    amf::Members muted = paired;
    muted.push_back({u"isFreeSwitchMuted"_s, true});
    serve({slot(kOwn, u"Me"_s, 0, muted)});
    EXPECT_TRUE(model().currentUser()->isFreeSwitchMuted());
    EXPECT_EQ(phoneCalls().size(), 1u) << "the bridge's state alone applies nothing";

    // Everyone may speak again: the bar's forced check unmutes the leg.
    scheduler.advance(3000);
    // The record served last still says the bridge has muted the leg. With mode 1 nothing asks for
    // a mute any more, and the forced check settles the difference with an unmute.
    model().setMeetingAudioMutingState(1);
    Actions::setCurrentUserMicOrPhoneState(*model().currentUser(), true);
    EXPECT_EQ(phoneCalls().back(), Actions::UNMUTE_PHONE.toString());

    // The talk button mutes and unmutes the own leg, and the write-back keeps the bridge's state.
    serve({slot(kOwn, u"Me"_s, 0, paired)});
    scheduler.advance(3000);
    Actions::toggleMute(*model().currentUser());
    Actions::setCurrentUserMicOrPhoneState(*model().currentUser(), true);
    EXPECT_EQ(phoneCalls().back(), Actions::MUTE_PHONE.toString());
    amf::Members selfMuted = muted;
    selfMuted.push_back({u"isSelfMuted"_s, true});
    // Both flags arrive from the server now, as they would once the mute took effect, so the next
    // toggle takes the self-mute away.
    serve({slot(kOwn, u"Me"_s, 0, selfMuted)});
    scheduler.advance(3000);
    Actions::toggleMute(*model().currentUser());
    // The toggle writes the own slot back, and the bridge's flag must survive that write: only the
    // bridge knows the leg's real state, and the forced check below needs it to see that an unmute
    // is due.
    EXPECT_TRUE(store.slots.value(u"7_object"_s)[u"isFreeSwitchMuted"].toBool());
    Actions::setCurrentUserMicOrPhoneState(*model().currentUser(), true);
    EXPECT_EQ(phoneCalls().back(), Actions::UNMUTE_PHONE.toString());
}

TEST_F(AttendeeListTest, OwnSlotPatchesWriteOnlyWhatDiffers)
{
    serve({slot(kOwn, u"Me"_s, 0, {{u"hasSelectedPhone"_s, true}, {u"serverKey"_s, u"kept"_s}})});
    store.writes.clear();
    // The slot already has hasSelectedPhone set to true, so the mode change finds no difference
    // and writes nothing. Switching to false does differ and costs one write.
    model().setIsListeningTelephone(true);
    model().messageTarget()->dispatchEvent(Event(Event::CONFERENCE_CALL_MODE_CHANGED));
    EXPECT_TRUE(store.writes.empty());
    model().setIsListeningTelephone(false);
    model().messageTarget()->dispatchEvent(Event(Event::CONFERENCE_CALL_MODE_CHANGED));
    ASSERT_EQ(store.writes.size(), 1u);
    EXPECT_FALSE(store.slots.value(u"7_object"_s)[u"hasSelectedPhone"].toBool());
    // The patch is laid over the stored record, so a key this client knows nothing of comes
    // through the write intact.
    EXPECT_EQ(store.slots.value(u"7_object"_s)[u"serverKey"].toString(), u"kept"_s);
}

TEST_F(AttendeeListTest, PromotingATabletShowsTheMessageAndSendsNothing)
{
    serve({slot(3, u"tab"_s, 0, {{u"deviceType"_s, u"ipad"_s}, {u"priority"_s, 2}}),
           slot(4, u"desk"_s),
           slot(5, u"pres"_s, 0, {{u"priority"_s, 2}}),
           slot(kOwn, u"Me"_s, 0, {{u"priority"_s, 2}})});
    events.clear();
    // Row 3 has the same priority as row 5, which gets makeViewer below, yet it ends in a message:
    // the device is looked at before the role.
    list->pressPromote(3);
    EXPECT_EQ(layer.rowCount(), 1);
    // Priority decides the direction: 20 asks for makePresenter, 2 for makeViewer. The own row
    // raises neither, though its priority is 2 as well.
    list->pressPromote(4);
    list->pressPromote(5);
    list->pressPromote(kOwn);
    EXPECT_EQ(events,
              (std::vector<QString>{u"PLPeopleList.peoplelist_mc.makePresenter 4"_s,
                                    u"PLPeopleList.peoplelist_mc.makeViewer 5"_s}));
}

TEST_F(AttendeeListTest, AFailedConnectCallShowsTheMessageAndOpensNothing)
{
    // A second list is needed because the fixture's own has connected already. Its request is the
    // latest one, hence the index size() - 1 below. The factory would hand out a store, so the
    // null at the end shows that the list took none after the fault.
    AttendeeList second([this](AttendeeList &) { return &store; });
    second.onConnect();
    calls.fail(calls.calls.size() - 1, amf::Value::object());
    EXPECT_EQ(layer.rowCount(), 1);
    EXPECT_EQ(second.store(), nullptr);
}

// One row of the table behind DisplayName: the participant's name, device and id, the viewer's
// role and account, and the text the list should show. An id equal to kOwn makes it the viewer's
// own row.
struct NameCase
{
    const char *what;
    QString name;
    QString device; // null: none
    bool presenterLooks;
    bool freeAccount;
    double id;
    QString shown;
};

// GoogleTest finds this overload through the namespace of NameCase and prints the label instead of
// the raw bytes of the struct.
void PrintTo(const NameCase &c, std::ostream *os) { *os << c.what; }

class DisplayName : public ::testing::TestWithParam<NameCase>
{};

TEST_P(DisplayName, FollowsDeviceRoleAndAccount)
{
    const NameCase &c = GetParam();
    session::User u;
    u.setName(c.name);
    u.setDeviceType(c.device);
    u.setUniqueID(c.id);
    participants::RowContext context;
    context.meeting.localIsPresenter = c.presenterLooks;
    // The context carries the local id twice, once for the meeting and once for the row, and both
    // must name the same participant for a row to count as the own one.
    context.meeting.localUniqueID = kOwn;
    context.uniqueUserId = kOwn;
    context.isAccountFreeMeeting = c.freeAccount;
    const QString shown = participants::AttendeeListItemRenderer::displayName(u, context);
    EXPECT_EQ(shown, c.shown);
}

// A shown name holds up to 99 UTF-16 units before the ellipsis. With 90 letters and " Bartholomew"
// the limit falls inside the second word, so the cut goes back to the 90. With 98 letters and two
// emoji it would split a surrogate pair, so 98 remain. The suffix is added after the cut and does
// not count: 99, the ellipsis, then " (Mobile)". For the own tablet on a free account the device
// suffix wins over "(You)".
INSTANTIATE_TEST_SUITE_P(
    Rows, DisplayName,
    ::testing::Values(
        NameCase{"caller for an attendee", u"Ann"_s, u"phone"_s, false, false, 3, u"Phone Caller"_s},
        NameCase{"caller for a presenter", u"Ann"_s, u"phone"_s, true, false, 3, u"Ann"_s},
        NameCase{"own tablet", u"Me"_s, u"android_tablet"_s, false, true, kOwn, u"Me (Mobile)"_s},
        NameCase{"own, free account", u"Me"_s, QString(), false, true, kOwn, u"Me (You)"_s},
        NameCase{"own, paid account", u"Me"_s, QString(), false, false, kOwn, u"Me"_s},
        NameCase{"markup stays text", u"<img src=x>"_s, u"desktop"_s, false, false, 3, u"<img src=x>"_s},
        NameCase{"a line break is a space", u"Ann\nSmith"_s, u"desktop"_s, false, false, 3, u"Ann Smith"_s},
        NameCase{
            "a huge name is cut", QString(10'000, u'x'), u"desktop"_s, false, false, 3, QString(99, u'x') + u"…"_s},
        NameCase{"a long name ends on a whole word",
                 QString(90, u'a') + u" Bartholomew"_s,
                 u"desktop"_s,
                 false,
                 false,
                 3,
                 QString(90, u'a') + u"…"_s},
        NameCase{"no emoji is split",
                 QString(98, u'a') + u"\U0001F600\U0001F600"_s,
                 u"desktop"_s,
                 false,
                 false,
                 3,
                 QString(98, u'a') + u"…"_s},
        NameCase{"the suffix follows a cut name",
                 QString(150, u'm'),
                 u"ipad"_s,
                 false,
                 false,
                 3,
                 QString(99, u'm') + u"… (Mobile)"_s}));

// The limits are tried from both sides: 22 characters give no tooltip, 23 give the whole name. The
// tooltip has a cap of its own, far above the row's 99, so 300 characters pass in full and 5000
// are cut to kMaxToolTipName.
TEST(NameToolTip, AppearsPastTwentyTwoCharactersWithTheNameInFull)
{
    namespace R = participants::AttendeeListItemRenderer;
    participants::RowContext context;
    session::User u;
    u.setDeviceType(u"desktop"_s);
    u.setName(QString(22, u'a'));
    EXPECT_EQ(R::nameToolTip(u, context), QString());
    u.setName(QString(23, u'a'));
    EXPECT_EQ(R::nameToolTip(u, context), QString(23, u'a'));
    // What the row cuts, the tooltip shows.
    u.setName(QString(300, u'b'));
    EXPECT_EQ(R::nameToolTip(u, context), QString(300, u'b'));
    u.setName(QString(5000, u'c'));
    EXPECT_EQ(R::nameToolTip(u, context).size(), R::kMaxToolTipName);
    // A status without a picture gives an empty name instead of a substitute.
    EXPECT_EQ(R::moodIcon(7), QString());
    EXPECT_EQ(R::moodIcon(8), QString());
    EXPECT_EQ(R::moodIcon(1), u"moodQuestion"_s);
}

TEST(ParticipantSlot, ReadsWithTheLoadingRuleAndWritesBackOverTheServersKeys)
{
    session::User u;
    u.setPartId(u"mine"_s);
    // Priority 15 together with status 8 is read as 20. Neither value does it alone: the next two
    // reads keep 10 with status 8, and 15 with status 7. The record's partId is ignored, and the
    // user keeps the one it had.
    participants::UserSlot::setData(u, record(3, u"a"_s, 8, {{u"priority"_s, 15}, {u"partId"_s, u"theirs"_s}}));
    EXPECT_EQ(u.priority(), 20);
    EXPECT_EQ(u.partId(), u"mine"_s);
    participants::UserSlot::setData(u, record(3, u"a"_s, 8, {{u"priority"_s, 10}}));
    EXPECT_EQ(u.priority(), 10);
    participants::UserSlot::setData(u, record(3, u"a"_s, 7, {{u"priority"_s, 15}}));
    EXPECT_EQ(u.priority(), 15);
    EXPECT_FALSE(u.isPaired());

    // The user's fields are laid over the given record. The server's own key keeps its place at
    // the front, and status goes from 0 to the user's 7. The size is 1 + 22, since status is in
    // both and counts once; a field added to the slot changes this number.
    const amf::Value written =
        participants::UserSlot::withFields(u, amf::Value::object({{u"serverOnly"_s, 1}, {u"status"_s, 0}}));
    EXPECT_EQ(written.size(), 23);
    EXPECT_EQ(written.members().front().key, u"serverOnly"_s);
    EXPECT_EQ(written[u"status"].toNumber(), 7);

    // With no slot in the store there is nothing to write over, so the update reports false and
    // does not create one.
    testing_support::MemorySlotStore none;
    EXPECT_FALSE(participants::UserSlot::updateUserOnServer(u, &none));
    EXPECT_TRUE(none.writes.empty());
}

} // namespace
