/*
 * Tests the model that the session shares through getInstance: how its fields notify, what it
 * starts with, and how the role follows from the host parameters. A large part concerns
 * resetModelAfterDisconnect, which puts a fresh model in place while the connection, participant
 * and parameters move over. Replaced models live on until they are released, because a screen
 * built on them may still read them. The remaining tests cover ownership of managers, the server
 * clock and commands to the host.
 */
#include "SessionFixture.h"
#include "platform/device/LocalStore.h"
#include "session/Constants.h"
#include "session/LocalSharedObjectManager.h"
#include "session/MeetingEvent.h"

#include <QMetaProperty>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;
using session::BusEvent;
using session::MeetingEvent;
using session::PL_ModelLocator;

namespace {

// A value of the property's type that differs from `current`.
QVariant differentValue(const QVariant &current, QObject *spare)
{
    switch (current.metaType().id()) {
    case QMetaType::Bool:
        return !current.toBool();
    case QMetaType::Double:
        // NaN plus 1 is still NaN and would count as the same value, so a NaN field gets 1.
        return std::isnan(current.toDouble()) ? 1.0 : current.toDouble() + 1;
    case QMetaType::UInt:
        return current.toUInt() + 1;
    case QMetaType::QString:
        return QString(current.toString() + u"x"_s);
    case QMetaType::QDateTime:
        return current.toDateTime().addSecs(60);
    case QMetaType::QObjectStar:
        return QVariant::fromValue(spare);
    default:
        break;
    }
    // The type id of a class registered at run time is no compile-time constant, so it cannot be a
    // case label above.
    if (current.metaType() == QMetaType::fromType<amf::Value>())
        return QVariant::fromValue(amf::Value(u"changed"));
    // An invalid result tells the caller that this type has no test value yet, and it stops there.
    // A property of a new type needs a case of its own.
    return {};
}

// Every field of the records, found through their meta-objects: a different
// value notifies once, with the field's name, the old and the new value; the
// same value again notifies nothing.
void expectEveryFieldNotifiesOnlyOnChange(QObject &record, int expectedFields)
{
    const QMetaObject *meta = record.metaObject();
    int fields = 0;
    // Starting at the offset leaves out inherited properties such as objectName.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        // Read-only properties are skipped and do not count towards expectedFields.
        if (!property.isWritable())
            continue;
        ++fields;
        SCOPED_TRACE(property.name());
        const QVariant before = property.read(&record);
        // The spare belongs to the record's parent, or to the record itself, so it outlives this
        // round; the record may go on holding the pointer.
        QObject *spare = new QObject(record.parent() ? record.parent() : &record);
        // The analyzer does not know that the parent owns the spare.
        // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
        const QVariant changed = differentValue(before, spare);
        ASSERT_TRUE(changed.isValid()) << "no test value for " << before.typeName();

        QSignalSpy own(&record, property.notifySignal());
        // The record is known here as a plain QObject, so the signal has to be named by its text;
        // the spelling must match the declaration.
        QSignalSpy any(&record, SIGNAL(fieldChanged(QString, QVariant, QVariant)));
        ASSERT_TRUE(property.write(&record, changed));
        EXPECT_EQ(own.count(), 1);
        ASSERT_EQ(any.count(), 1);
        EXPECT_EQ(any.at(0).at(0).toString(), QString::fromLatin1(property.name()));
        const QVariant reportedOld = any.at(0).at(1);
        // NaN is unequal to itself, so a field that began as NaN needs this test in place of the
        // comparison.
        const bool bothNaN = before.metaType().id() == QMetaType::Double && std::isnan(before.toDouble()) &&
            std::isnan(reportedOld.toDouble());
        EXPECT_TRUE(bothNaN || reportedOld == before);

        // Writes back what the field now reads, so the value is the same even if the setter
        // adjusted what it was given.
        ASSERT_TRUE(property.write(&record, property.read(&record)));
        EXPECT_EQ(own.count(), 1) << "the same value again";
        EXPECT_EQ(any.count(), 1);
    }
    // The exact count makes a field that was added or lost show up; whoever adds a writable
    // property has to raise the number at the call.
    EXPECT_EQ(fields, expectedFields);
}

using Model = testing_support::SessionTest;

TEST_F(Model, EveryFieldNotifiesOnlyWhenADifferentValueIsAssigned)
{
    // Every field of the catalogue but the four that are objects of their own
    // (launch parameters, participant, bus, local store), plus myAllowSharing.
    expectEveryFieldNotifiesOnlyOnChange(model(), 113);
    expectEveryFieldNotifiesOnlyOnChange(*model().rootVariableVO(), 23);
    expectEveryFieldNotifiesOnlyOnChange(*model().currentUser(), 22);
}

TEST_F(Model, NoneStaysApartFromEmptyAndNaNFromNumbers)
{
    PL_ModelLocator &m = model();
    QSignalSpy spy(&m, &PL_ModelLocator::presenterNameChanged);
    m.setPresenterName(QString()); // none again: quiet
    // QString compares null and empty as equal, so the setter has to look at isNull as well for
    // this to notify.
    m.setPresenterName(u""_s);     // empty differs from none
    EXPECT_EQ(spy.count(), 1);
    QSignalSpy id(&m, &PL_ModelLocator::sessionStatusIDChanged);
    // The field starts as NaN, and NaN over NaN must count as no change although the two compare
    // unequal.
    m.setSessionStatusID(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(id.count(), 0);
}

TEST_F(Model, FreshModelHoldsItsInitialValues)
{
    const PL_ModelLocator &m = model();
    EXPECT_EQ(m.meetingAudioMutingState(), 1u);
    EXPECT_TRUE(m.entryChimesOn());
    EXPECT_TRUE(m.isListeningTelephone());
    EXPECT_EQ(m.pollPrivacySettingID(), 2);
    EXPECT_EQ(m.systemTestJavaStatus(), u"nottested");
    EXPECT_EQ(m.proxyType(), u"none");
    EXPECT_EQ(m.CAM_BANDWIDTH(), 65536);
    EXPECT_TRUE(m.isMobile());
    // NaN stands for an id that the server has not given yet.
    EXPECT_TRUE(std::isnan(m.uniqueUserId()));
    EXPECT_EQ(m.sessionID(), 0);
    // Until startServerClock is called, the time comes from the scheduler.
    EXPECT_EQ(m.currentServerTime(), scheduler.currentDateTime());
    EXPECT_TRUE(m.canVideoConference());
    EXPECT_EQ(m.currentUser()->priority(), session::PL_Constants::PRIORITY_AUDIENCE);
}

TEST_F(Model, RoleComesFromTheHostOnlyOutsidePlayback)
{
    // With p set to 1 the participant gets priority 2 and the presenter role; s gives the session
    // id.
    configure(session::PL_RootVariableVO::HostParameters{{u"p"_s, u"1"_s}, {u"s"_s, u"99"_s}});
    EXPECT_TRUE(model().isPresenter());
    EXPECT_EQ(model().currentUser()->priority(), 2);
    EXPECT_EQ(model().sessionID(), 99);
    EXPECT_TRUE(model().canScreenShare());

    // With pb set as well, p no longer makes a presenter: the priority is 20 instead of 2, and the
    // right to share the screen goes with the role.
    configure(session::PL_RootVariableVO::HostParameters{{u"p"_s, u"1"_s}, {u"pb"_s, u"1"_s}});
    EXPECT_FALSE(model().isPresenter());
    EXPECT_EQ(model().currentUser()->priority(), 20);
    EXPECT_FALSE(model().canScreenShare());
    QSignalSpy rights(&model(), &PL_ModelLocator::sharingRightsChanged);
    // The sharing right is enough to allow screen sharing without the presenter role.
    model().setMyAllowSharing(true);
    EXPECT_TRUE(model().isSharingAttendee());
    EXPECT_TRUE(model().canScreenShare());
    // Both derived getters change here, and one signal announces them.
    EXPECT_EQ(rights.count(), 1);
}

TEST_F(Model, ResetKeepsConnectionParticipantAndParametersAndGivesANewBus)
{
    QTemporaryDir dir;
    PL_ModelLocator *old = PL_ModelLocator::getInstance();
    EXPECT_EQ(PL_ModelLocator::getInstance(), old);
    testing_support::FakeServerCalls connection;
    old->setPlNetConnection(&connection);
    old->rootVariableVO()->InitializeMeetingParameters(u"velmora:eventKey=k&screenName=Ann"_s);
    // This and the upload bandwidth are set to show that they do not carry over: both read 0 on
    // the fresh model.
    old->setSessionID(1234);
    old->setUploadBandwidth(800);
    old->setMainLocalSharedObjectManager(
        new session::LocalSharedObjectManager(*old, device::LocalStore::open(u"pl_local"_s, dir.path())));
    old->plLocalSharedObject()->setValue(u"CAM_INDEX"_s, 3); // not flushed: the same store must be reopened

    QObject listener;
    QStringList heard;
    old->messageTarget()->listen(MeetingEvent::CONNECT, &listener, [&](const BusEvent &) { heard << u"old"_s; });
    // Taken before the reset, so that the comparisons below do not depend on what the old model
    // returns afterwards.
    session::User *user = old->currentUser();
    session::PL_RootVariableVO *parameters = old->rootVariableVO();
    session::MessageTarget *oldBus = old->messageTarget();

    PL_ModelLocator *fresh = PL_ModelLocator::resetModelAfterDisconnect();
    ASSERT_NE(fresh, old);
    EXPECT_EQ(PL_ModelLocator::getInstance(), fresh);
    EXPECT_NE(fresh->messageTarget(), oldBus);
    EXPECT_EQ(fresh->plNetConnection(), &connection);
    // The same connection seen through the second getter; both have to follow the reset.
    EXPECT_EQ(fresh->serverCalls(), &connection);
    EXPECT_EQ(fresh->currentUser(), user);
    EXPECT_EQ(fresh->rootVariableVO(), parameters);
    EXPECT_EQ(fresh->rootVariableVO()->screenName(), u"Ann");
    EXPECT_EQ(fresh->sessionID(), 0) << "fresh until the slot arrives";
    EXPECT_EQ(fresh->uploadBandwidth(), 0);
    EXPECT_TRUE(fresh->isMobile());
    // The fresh model loaded this from the store, where 3 was set above.
    EXPECT_EQ(fresh->CAM_INDEX(), 3);
    EXPECT_EQ(fresh->CONNECTION_TYPE(), u"medium");
    EXPECT_EQ(fresh->plLocalSharedObject(), old->plLocalSharedObject());

    fresh->messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::CONNECT));
    EXPECT_TRUE(heard.isEmpty()) << "registrations stay on the bus they were made on";

    // The old model stays usable until it is released, and then its objects go.
    oldBus->dispatchEvent(MeetingEvent(MeetingEvent::CONNECT));
    EXPECT_EQ(heard, QStringList{u"old"_s});
    // The QPointer turns null when the old bus is destroyed, which has to happen at the release
    // and not before it.
    QPointer<session::MessageTarget> watch = oldBus;
    PL_ModelLocator::releasePreviousModel();
    EXPECT_FALSE(watch);
    // Checked after the release, since the participant would have gone with the old model had it
    // still belonged to it.
    EXPECT_EQ(fresh->currentUser(), user) << "kept objects moved to the fresh model";
}

// The screen on view was built on the first model. A second drop before a new
// screen has come must not free that model, and when the new screen does come
// the old one, going at its deferred delete, still reads its model to the end.
TEST_F(Model, ReplacedModelsOutliveTheScreenThatWasBuiltOnThem)
{
    // QPointers to both replaced models show the moment at which each is freed.
    QPointer<PL_ModelLocator> first = PL_ModelLocator::getInstance();
    PL_ModelLocator::resetModelAfterDisconnect();
    QPointer<PL_ModelLocator> second = PL_ModelLocator::getInstance();
    PL_ModelLocator::resetModelAfterDisconnect();
    EXPECT_TRUE(first) << "freed by the second drop while its screen is on view";
    EXPECT_TRUE(second);

    // The old screen leaves at its deferred delete and reads its model on the way.
    bool readFreedModel = true;
    auto *oldScreen = new QObject;
    // Runs while the screen is being destroyed. The flag starts as true, so a screen that is not
    // destroyed fails the test too.
    QObject::connect(oldScreen, &QObject::destroyed, [&] { readFreedModel = !first || !first->messageTarget(); });
    // Has to come before the release: deferred deletes are carried out in the order they were
    // posted, so the screen goes first and the models after it.
    oldScreen->deleteLater();
    PL_ModelLocator::releasePreviousModelsLater();
    EXPECT_TRUE(first && second) << "freed before the old screen has gone";

    // No event loop runs here, so the pending deletes are carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(readFreedModel);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(PL_ModelLocator::getInstance()->messageTarget()) << "the current model stays";
}

TEST_F(Model, APresenterMadeAnAttendeeStaysOneAfterAReset)
{
    configure(session::PL_RootVariableVO::HostParameters{{u"p"_s, u"1"_s}});
    EXPECT_TRUE(PL_ModelLocator::resetModelAfterDisconnect()->isPresenter()) << "not demoted: still a presenter";

    // What the server's demotion leaves on the participant.
    PL_ModelLocator *old = PL_ModelLocator::getInstance();
    // The host parameters still say p = 1, so the fresh model has to follow what the participant
    // has become, not the parameter alone.
    old->setIsPresenter(false);
    old->currentUser()->setPriority(session::PL_Constants::PRIORITY_AUDIENCE);
    PL_ModelLocator *fresh = PL_ModelLocator::resetModelAfterDisconnect();
    EXPECT_FALSE(fresh->isPresenter());
    EXPECT_EQ(fresh->currentUser()->priority(), session::PL_Constants::PRIORITY_AUDIENCE);
}

TEST_F(Model, AReplacedManagerHearsNothingMore)
{
    QPointer<QObject> first = new QObject;
    int calls = 0;
    model().setMainSettingsManager(first);
    // The model takes ownership of the manager through the parent link.
    EXPECT_EQ(first->parent(), &model());
    model().messageTarget()->listen(MeetingEvent::CONNECT, first, [&](const BusEvent &) { ++calls; });
    // Replacing the manager takes it off the bus at once, though it is deleted later; the event
    // below goes out while the old object still exists.
    model().setMainSettingsManager(new QObject);
    model().messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::CONNECT));
    EXPECT_EQ(calls, 0);
    // Carries out the deferred delete, after which the replaced manager is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
}

TEST_F(Model, ServerClockFollowsTheServerAndTicksUnobserved)
{
    const QDateTime server(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);
    PL_ModelLocator &m = model();
    // The two offsets are minutes, and the time moves by the second less the first: 300 - 480 =
    // -180, so 10:00 becomes 07:00.
    m.startServerClock(server, 480, 300);
    EXPECT_EQ(m.currentServerTime(), server.addSecs(-180 * 60));

    int ticks = 0;
    QObject listener;
    m.messageTarget()->listen(MeetingEvent::UPDATE_SESSION_TIME, &listener, [&](const BusEvent &e) {
        EXPECT_TRUE(e.bubbles());
        ++ticks;
    });
    QSignalSpy spy(&m, &PL_ModelLocator::currentServerTimeChanged);
    // One tick a second, so 3000 ms give three events.
    scheduler.advance(3000);
    EXPECT_EQ(m.currentServerTime(), server.addSecs(-180 * 60).addMSecs(3000));
    EXPECT_EQ(ticks, 3);
    // The time moves on without its change signal, so whoever displays it has to listen for
    // UPDATE_SESSION_TIME.
    EXPECT_EQ(spy.count(), 0);

    m.startServerClock(server, 0, 0); // a new answer restarts the one tick
    scheduler.advance(1000);
    // Three ticks before and one now; had the first clock kept running, this would be 5.
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(m.currentServerTime(), server.addMSecs(1000));
}

TEST_F(Model, HostCommandGoesToTheConfiguredHook)
{
    // No ve is set here and the command still goes out; that parameter concerns the forwarding of
    // bus events.
    model().hostCommand(u"onUserBandwidth"_s, {amf::Value(900), amf::Value(300)});
    ASSERT_EQ(hostHook->commands.size(), 1u);
    EXPECT_EQ(hostHook->commands[0].name, u"onUserBandwidth");
    EXPECT_EQ(hostHook->commands[0].args.size(), 2u);
}

TEST(Constants, ComposedNamesArePrefixAndSuffix)
{
    using session::PL_Constants;
    using session::SharedObjectNames;
    // Prefix and full name are separate constants, so this catches a change made to one and not
    // the other.
    EXPECT_EQ(SharedObjectNames::CHAT_SO.toString(), PL_Constants::CHAT_MESSAGE_PREFIX.toString() + u"message"_s);
    EXPECT_EQ(SharedObjectNames::RUNNING_POLL_SO.toString(), PL_Constants::POLLS_PREFIX.toString() + u"votes"_s);
    EXPECT_EQ(SharedObjectNames::ATTENDEE_LIST_SO.toString(),
              PL_Constants::ATTENDEE_LIST_PREFIX.toString() + u"users"_s);
    // Both 1 and 2 count as presenter, while 10 already does not.
    EXPECT_TRUE(PL_Constants::isPresenterPriority(1));
    EXPECT_TRUE(PL_Constants::isPresenterPriority(2));
    EXPECT_FALSE(PL_Constants::isPresenterPriority(10));
    // The two spaces after the full stop are part of the text and have to stay.
    EXPECT_TRUE(PL_Constants::TEXT_DUPLICATE_USER.contains(u"Email.  This"));
}

} // namespace
