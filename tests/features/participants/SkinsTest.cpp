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

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// The skins are loaded by qrc:/Velmora/... addresses. With the QML modules linked statically,
// these macros pull the plugins into the program and register them; without them the linker may
// drop the modules and the skins would not load.
Q_IMPORT_QML_PLUGIN(Velmora_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_ParticipantsPlugin)

using namespace Qt::StringLiterals;
using participants::AttendeeList;

namespace {

// Runs a real AttendeeList on a store in memory. fill() and change() put records in the store and
// then tell the list which slots changed, and the skin gets the list as its host. What a tap on
// the disconnect button leads to is read from removed, which collects the ids sent with
// DISCONNECT_CLIENT.
class AttendeeSkinTest : public testing_support::SessionTest
{
protected:
    // The fonts, the pop-up layer, the connection and the own id are in place before the list is
    // made and connected. The call answered at the end is the first one the fake server recorded,
    // so the answer has to come after onConnect().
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
        // The list goes first, while the model, the layer and the store it works with still exist.
        list.reset();
        controls::PopUpLayer::setMain(nullptr);
        SessionTest::TearDown();
    }
    // Makes participants 1 to count by simple arithmetic, so that the rows differ. Id 7 is the
    // local participant, called Me, on a tablet; the others carry markup in their names. Multiples
    // of 3 have status 1, even ids have a telephone, and multiples of 4 have a member id as well.
    // Id 6 thus has status 1 and an unpaired telephone, and id 12 has status 1 and a paired one.
    // With a count below 7 there is no own row.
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
        // One merge for all slots, after the last of them is stored: a change carries the slot's
        // name and a code but no value, so the record must already be in the store.
        list->merge(changes);
    }

    // A participant's slot changes as the server would send it.
    void change(int id, std::initializer_list<std::pair<QString, amf::Value>> fields)
    {
        // Lays the given fields over the stored record, so fields that are not named keep their
        // values. An id that has no slot yet gets a minimal attendee record first, and this is how
        // a test lets somebody join.
        const QString name = participants::UserSlot::slotName(id);
        amf::Value record = store.slots.value(name);
        // A lookup in the hash for an unknown name gives a default value, which reads as missing.
        if (record.isMissing())
            record = amf::Value::object({{u"uniqueID"_s, id}, {u"priority"_s, 20}, {u"deviceType"_s, u"desktop"_s}});
        for (const auto &[field, value] : fields)
            record.set(field, value);
        store.slots.insert(name, record);
        list->merge({{name, u"change"_s}});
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
    // Both ways of holding a tablet, each with a fresh window, so nothing of the first layout is
    // left over in the second.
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
    // The options may not exist until the row has been tapped, so the search is repeated and a
    // null result counts as not yet shown.
    ASSERT_TRUE(harness.waitFor([&] {
        QQuickItem *options = harness.find(u"options"_s);
        return options && options->isVisible();
    }));
    harness.screenshot(u"attendee-row-options"_s);
    ASSERT_TRUE(harness.tap(u"btnDisconnect"_s));
    ASSERT_EQ(removed.size(), 1u);
    // The expected id is read from the list's first row, not written as a number, because the
    // place of a participant follows the list's own order and not the order of the ids.
    EXPECT_EQ(removed[0], list->rows()->at(0)->uniqueID());
}

// The model is left without the presenter flag. The button must be found and yet be invisible, so
// a renamed item cannot pass for a hidden one. For the row options either is accepted, absent or
// hidden, since an attendee's tap is not meant to show them.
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

// The rows that are on view in the list, whole or in part. Asked of the list by
// place: rows it keeps aside for reuse are still among its children, and visible.
std::vector<QQuickItem *> rowsOnView(QQuickItem *listView)
{
    std::vector<QQuickItem *> rows;
    // The rectangle is in the list's own coordinates, and rows are mapped into it, so scrolling is
    // taken into account. Rows that merely touch the edge do not count: one that reaches from -10
    // to 0 is out, one from -10 to 1 is in.
    const QRectF view(0, 0, listView->width(), listView->height());
    for (int i = 0; i < listView->property("count").toInt(); ++i) {
        QQuickItem *row = nullptr;
        QMetaObject::invokeMethod(listView, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, i));
        // itemAtIndex gives null for places the list has no item for at the moment, which is
        // normal for rows far from the view.
        if (row && row->isVisible() && row->mapRectToItem(listView, row->boundingRect()).intersects(view))
            rows.push_back(row);
    }
    return rows;
}

// Finds a row by participant, not by place. Null means that the participant is not on view, though
// they may well be in the list. Look the row up again after a change instead of keeping the
// pointer, since the list may reuse the item for somebody else.
QQuickItem *rowOf(QQuickItem *listView, double id)
{
    for (QQuickItem *row : rowsOnView(listView)) {
        if (row->property("uniqueID").toDouble() == id)
            return row;
    }
    return nullptr;
}

// Item names such as options repeat from row to row, so the search has to stay within one row.
QQuickItem *inRow(QQuickItem *row, const QString &name) { return testing_support::QuickHarness::findIn(row, name); }

// The participants whose options show on the rows on view.
std::vector<double> optionsOnView(QQuickItem *listView)
{
    // Reads the options item of each row on view without testing for null, so a row in the skin
    // must have an item of that name even while its options are closed.
    std::vector<double> ids;
    for (QQuickItem *row : rowsOnView(listView)) {
        if (inRow(row, u"options"_s)->isVisible())
            ids.push_back(row->property("uniqueID").toDouble());
    }
    return ids;
}

// Where a finger lands on a row to select it: on its name, clear of its buttons.
QPointF onName(QQuickItem *row) { return row->mapToScene(QPointF(40, 22)); }

// Thirty participants in a list 480 high, seen by a presenter: more than fit, so rows can scroll
// out of view and be reused.
class AttendeeRowOptionsTest : public AttendeeSkinTest
{
protected:
    void SetUp() override
    {
        AttendeeSkinTest::SetUp();
        model().setIsPresenter(true);
        fill(30);
        QQuickItem *root = harness->show(QUrl(u"qrc:/Velmora/Participants/AttendeeListSkin.qml"_s),
                                         {{u"host"_s, QVariant::fromValue(list.get())}});
        ASSERT_NE(root, nullptr);
        root->setSize({320, 480});
        listView = harness->find(u"plUserList"_s);
        ASSERT_NE(listView, nullptr);
        // Waits until several rows are laid out, because the tests use the rows right away and the
        // list creates them after it has been given its size.
        ASSERT_TRUE(harness->waitFor([&] { return rowsOnView(listView).size() > 5; }));
    }
    void TearDown() override
    {
        // The skin shows the list as its host, so the window must be gone before the base class
        // destroys the list.
        harness.reset();
        AttendeeSkinTest::TearDown();
    }

    std::unique_ptr<testing_support::QuickHarness> harness =
        std::make_unique<testing_support::QuickHarness>(QSize(1024, 768));
    QQuickItem *listView = nullptr;
};

TEST_F(AttendeeRowOptionsTest, TheLastRowsOptionsShowWithinTheList)
{
    QMetaObject::invokeMethod(listView, "positionViewAtEnd");
    const double last = list->rows()->at(29)->uniqueID();
    ASSERT_TRUE(harness->waitFor([&] { return rowOf(listView, last) != nullptr; }));
    harness->tapAt(onName(rowOf(listView, last)));
    QQuickItem *options = nullptr;
    // The row is looked up again on each pass, as the item may be replaced while the list settles.
    // A height above zero is asked for because options that have just become visible can still be
    // without a layout.
    ASSERT_TRUE(harness->waitFor([&] {
        QQuickItem *row = rowOf(listView, last);
        options = row ? inRow(row, u"options"_s) : nullptr;
        return options && options->isVisible() && options->height() > 0;
    }));
    // A condition that never holds turns waitFor into a plain pause with the event loop running.
    // It gives the list 200 ms to bring the opened options into view before they are measured; the
    // result is of no interest.
    harness->waitFor([] { return false; }, 200);
    const QRectF shown = options->mapRectToItem(listView, options->boundingRect());
    // The half pixel allows for rounding in the layout.
    EXPECT_TRUE(shown.top() >= 0 && shown.bottom() <= listView->height() + 0.5)
        << "the options run past the bottom of the list";
    harness->screenshot(u"attendee-last-row-options"_s);
    ASSERT_TRUE(harness->tapAt(inRow(options, u"btnDisconnect"_s)->mapToScene({22, 22})));
    EXPECT_EQ(removed, std::vector<double>{last});
}

// The options are tied to the participant's id, not to a place in the list or to a reused item.
// After each new status the list of open options must be exactly hers, which rules out two
// mistakes at once: options left open on another row, and hers scrolled out of view.
TEST_F(AttendeeRowOptionsTest, OpenOptionsStayWithTheirParticipantWhenTheListReorders)
{
    const double pia = list->rows()->at(2)->uniqueID();
    harness->tapAt(onName(rowOf(listView, pia)));
    ASSERT_TRUE(harness->waitFor([&] { return optionsOnView(listView) == std::vector<double>{pia}; }));

    // Her mood sends her row to the end of the list, out of view, and back.
    for (double status : {4.0, 0.0, 5.0}) {
        SCOPED_TRACE(status);
        change(int(pia), {{u"status"_s, status}});
        harness->waitFor([] { return false; }, 100);
        EXPECT_EQ(optionsOnView(listView), std::vector<double>{pia}) << "the options belong to her, on view";
    }
    QQuickItem *row = rowOf(listView, pia);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(harness->tapAt(inRow(row, u"btnDisconnect"_s)->mapToScene({22, 22})));
    EXPECT_EQ(removed, std::vector<double>{pia});

    // She leaves: nobody else inherits her open options.
    list->merge({{participants::UserSlot::slotName(int(pia)), u"delete"_s}});
    harness->waitFor([] { return false; }, 100);
    EXPECT_EQ(optionsOnView(listView), std::vector<double>{});
}

TEST_F(AttendeeRowOptionsTest, ARowUnderAFingerStaysThereWhileTheListReorders)
{
    QPointingDevice *finger = QTest::createTouchDevice();
    // Each case is a change that comes between press and release. They run one after another on
    // the same list and their effects add up, so the rows are picked by place when a case runs,
    // not beforehand.
    const struct
    {
        const char *what;
        std::function<void()> happen;
    } cases[] = {
        {"somebody joins above",
         [&] {
             // Id 40 is not among the thirty made by fill(), so change() creates the record and
             // somebody new joins.
             change(40, {{u"name"_s, u"Abe"_s}, {u"status"_s, 1}});
         }},
        {"somebody below raises a hand",
         [&] {
             change(int(list->rows()->at(20)->uniqueID()), {{u"status"_s, 1}});
         }},
        {"somebody above lowers a hand",
         [&] {
             change(int(list->rows()->at(0)->uniqueID()), {{u"status"_s, 0}});
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const double pia = list->rows()->at(12)->uniqueID();
        QMetaObject::invokeMethod(listView, "positionViewAtIndex", Q_ARG(int, 10), Q_ARG(int, 1));
        ASSERT_TRUE(harness->waitFor([&] { return rowOf(listView, pia) != nullptr; }));
        // Worked out once, before the change: the finger does not move, so the release has to come
        // at the very point of the press even if the rows have shifted beneath it.
        const QPoint at = onName(rowOf(listView, pia)).toPoint();
        // The temporary sequence sends its event when it is destroyed at the end of the statement.
        // The events are then processed, so the row has the press before the list changes.
        QTest::touchEvent(&harness->view(), finger).press(0, at, &harness->view());
        QCoreApplication::processEvents();
        c.happen();
        // The list is laid out anew, and drawn, before the finger lifts.
        harness->waitFor([] { return false; }, 100);
        QTest::touchEvent(&harness->view(), finger).release(0, at, &harness->view());
        QCoreApplication::processEvents();
        EXPECT_EQ(optionsOnView(listView), std::vector<double>{pia}) << "the tap went to another row";
        // Closed again for the next case.
        if (QQuickItem *row = rowOf(listView, pia)) {
            // A moment later, as a person taps again.
            harness->waitFor([] { return false; }, 300);
            harness->tapAt(onName(row));
        }
        // The next case expects one open row, its own, so it must start with none open.
        ASSERT_TRUE(harness->waitFor([&] { return optionsOnView(listView).empty(); }));
    }
}

TEST_F(AttendeeSkinTest, TheMeetingOptionsSwitchesAreTappedAndFollowTheMeeting)
{
    // Locals are destroyed in reverse order: first the window, then the dialog it shows, then the
    // shared object. Keep the declarations in this order so that nothing on screen outlives what
    // it reads.
    session::SharedObjectProxy main{u"pelorin_presentation"_s, nullptr};
    model().setPlMainSharedObject(&main);
    participants::MeetingAudioMutingStates dialog;
    testing_support::QuickHarness harness;
    ASSERT_TRUE(harness.show(QUrl(u"qrc:/Velmora/Participants/MeetingAudioMutingStatesSkin.qml"_s),
                             {{u"host"_s, QVariant::fromValue(&dialog)}}));
    // A box that is not found reads as unchecked; the tap that follows is what proves it is there.
    const auto checked = [&](const QString &box) {
        QQuickItem *mark = harness.find(box);
        return mark && mark->property("checked").toBool();
    };
    EXPECT_FALSE(checked(u"chkLock"_s));
    ASSERT_TRUE(harness.tap(u"chkLock"_s));
    // The tap writes the wish to the shared object, while the box follows the model. The test
    // plays the server by setting the model itself, first to true and then to false. After the
    // second the box is clear although the shared object still holds true.
    EXPECT_EQ(main.getProperty(u"session_locked"), amf::Value(true));
    // The box shows what the meeting holds: the server's answer, either way.
    model().setIsSessionLocked(true);
    EXPECT_TRUE(checked(u"chkLock"_s));
    model().setIsSessionLocked(false);
    EXPECT_FALSE(checked(u"chkLock"_s));
    ASSERT_TRUE(harness.tap(u"chkPresenterPrivacy"_s));
    EXPECT_EQ(main.getProperty(u"presenter_privacy"), amf::Value(true));
    harness.screenshot(u"meeting-options-switches"_s);
    // The shared object is a local, so the model must drop it before the test returns.
    model().setPlMainSharedObject(nullptr);
}

} // namespace
