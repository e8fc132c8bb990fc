// The phone bridge on the model: the dial-in values, the first choice
// between telephone and listening online, the two switches, the welcome, and
// the panels built on it; the dial-in tiles and the microphone manager.

#include "ManualScheduler.h"
#include "QtPrinters.h"
#include "SessionFixture.h"
#include "controls/PopUpLayer.h"
#include "features/audio/ConferenceCallEvent.h"
#include "features/audio/ConferenceCallInfo.h"
#include "features/audio/ConferenceCallManager.h"
#include "features/audio/DialInTiles.h"
#include "features/audio/FMSFreeSwitchAudioPlayer.h"
#include "features/audio/FreeSwitchConnectionIndicator.h"
#include "features/audio/MicManager.h"
#include "features/audio/TalkPreviewer.h"
#include "features/audio/WelcomeScreen.h"
#include "platform/device/LocalStore.h"
#include "platform/rtmp/Connection.h"
#include "session/Deployment.h"
#include "session/LocalSharedObjectManager.h"
#include "session/MeetingEvent.h"

#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using audio::ConferenceCallManager;
using Change = rtmp::SharedObject::Change;
using Event = session::MeetingEvent;

namespace {

// Every test starts with a fresh manager registered on the model, a store in its own temporary
// directory and a pop-up layer of its own. The choices a test makes are read back in three places:
// the model's telephone flag, the stored preference and the `events` list.
class ConferenceCallTest : public testing_support::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The remembered choice is written to a throwaway directory, so no test begins with a
        // preference left by another one.
        store = device::LocalStore::open(u"pl_local"_s, dir.path());
        model().setMainLocalSharedObjectManager(new session::LocalSharedObjectManager(model(), store));
        controls::PopUpLayer::setMain(&layer);
        // Three bus types are recorded by name in the order they arrive, so a test can compare
        // whole sequences. Listening starts before the manager is made, which means an
        // announcement from its constructor would be recorded too.
        for (QStringView type : {Event::CONFERENCE_CALL_MODE_CHANGED,
                                 Event::ON_BUTTON_BROADCAST_MIC_PHONE_ONLY,
                                 Event::ON_TALK_PREVIEW_CANCEL})
            model().messageTarget()->listen(
                type, &layer, [this, type](const auto &) { events.push_back(type.toString()); });
        manager = new ConferenceCallManager();
        model().setConferenceCallManager(manager);
    }
    void TearDown() override
    {
        // The layer is a member of this fixture, while setMain keeps its address beyond the test.
        // It is withdrawn first, before the base class takes the session down, so that nothing is
        // left pointing to a destroyed layer.
        controls::PopUpLayer::setMain(nullptr);
        SessionTest::TearDown();
    }
    // Plays one change set into the manager. Each change carries a slot name and a code, and the
    // value is fetched through the callback from `slots`, where an absent name gives a default
    // amf::Value. The order of the two matters: fill `slots` first, then call this.
    void sync(const std::vector<Change> &changes, rtmp::SharedObject *so = nullptr)
    {
        manager->synchronise(
            changes, [this](const QString &n) { return slots.value(n); }, so);
    }
    // Undefined means that no choice was written yet, true stands for the telephone and false for
    // listening online.
    amf::Value stored() const { return store->value(Event::PREVIOUSLY_SELECTED_TELEPHONE.toString()); }

    QTemporaryDir dir;
    std::shared_ptr<device::LocalStore> store;
    controls::PopUpLayer layer;
    ConferenceCallManager *manager = nullptr;
    QHash<QString, amf::Value> slots;
    std::vector<QString> events;
};

TEST_F(ConferenceCallTest, TheNumberPrefersTollFreeAndOnlyChangeAndSuccessCount)
{
    testing_support::ManualScheduler scheduler;
    rtmp::Connection connection(scheduler);
    rtmp::SharedObject bridge(connection, u"PL_ConferenceCall"_s);
    // Each stored value is announced on the bus with its value and the bridge's object.
    struct Seen
    {
        QString type;
        amf::Value value;
        rtmp::SharedObject *so;
    };
    std::vector<Seen> seen;
    for (QStringView slot : {u"TollFree", u"Toll", u"PPassCode"})
        model().messageTarget()->listen(slot, &layer, [&seen](const session::BusEvent &e) {
            // The bus hands out the base event, and only the derived type carries the shared
            // object. ASSERT_NE leaves just this lambda, so an event of the wrong type also shows
            // later as an entry missing from `seen`.
            const auto *event = dynamic_cast<const audio::ConferenceCallEvent *>(&e);
            ASSERT_NE(event, nullptr) << e.type().toStdString();
            seen.push_back({e.type(), e.eventData(), event->so()});
        });

    slots = {{u"TollFree"_s, u""_s}, {u"Toll"_s, u"+1 555"_s}, {u"PPassCode"_s, u"135"_s}};
    // Three slots arrive with three codes. "change" and "success" are taken and announced in the
    // order of the set, while "delete" is not, so the 135 waiting in the table never becomes the
    // attendee's code and `seen` ends with two entries.
    sync({{u"TollFree"_s, u"change"_s}, {u"Toll"_s, u"success"_s}, {u"PPassCode"_s, u"delete"_s}}, &bridge);
    EXPECT_EQ(manager->ConfCallNumber(), u"+1 555"_s);
    EXPECT_EQ(manager->AttendeePassCode(), u""_s);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].type, u"TollFree"_s);
    EXPECT_EQ(seen[0].value.toString(), u""_s);
    EXPECT_EQ(seen[1].type, u"Toll"_s);
    EXPECT_EQ(seen[1].value.toString(), u"+1 555"_s);
    EXPECT_EQ(seen[1].so, &bridge);

    // A toll-free number is now there to be read, but its code is "reject", so it is not picked
    // up. "clear" for Toll does not erase what was stored either: the number is still +1 555 and
    // nothing more is announced.
    slots.insert(u"TollFree"_s, u"0800"_s);
    sync({{u"TollFree"_s, u"reject"_s}, {u"Toll"_s, u"clear"_s}}, &bridge);
    EXPECT_EQ(manager->ConfCallNumber(), u"+1 555"_s);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ConferenceCallTest, InTheOpenModeAnAttendeeStaysOnTheTelephoneAndTheSetUpOpens)
{
    // Even an empty change set triggers the first choice between telephone and online.
    sync({});
    EXPECT_TRUE(model().isListeningTelephone());
    // Only the request to open the set-up is recorded. The participant is on the telephone from
    // the start, so there is no mode change to announce.
    EXPECT_EQ(events, (std::vector<QString>{u"btnBroadcastMicPhoneOnly"_s}));
    EXPECT_EQ(model().fmsFreeSwitchAudioPlayer(), nullptr);
}

TEST_F(ConferenceCallTest, InListenOnlyModeTheAttendeeListensOnline)
{
    // The muting state has to be set before the first change set, because that set is what makes
    // the choice.
    model().setMeetingAudioMutingState(3);
    sync({});
    EXPECT_FALSE(model().isListeningTelephone());
    EXPECT_EQ(events, (std::vector<QString>{u"ConferenceCallModeChanged"_s}));
    ASSERT_NE(model().fmsFreeSwitchAudioPlayer(), nullptr);
    EXPECT_FALSE(qobject_cast<audio::FMSFreeSwitchAudioPlayer *>(model().fmsFreeSwitchAudioPlayer())->hasStream())
        << "no connection: the player holds no stream";
    // The type is checked along with the value, so that a preference that was never written cannot
    // pass for a remembered false.
    EXPECT_TRUE(stored().isBool() && !stored().boolValue());
}

TEST_F(ConferenceCallTest, SwitchesRememberTheChoiceAndReuseOnePlayer)
{
    // Asking for the mode already in use does nothing on the telephone side: no event, and no
    // preference written.
    manager->useTelephone();
    EXPECT_TRUE(events.empty()) << "already on the telephone";
    EXPECT_TRUE(stored().isUndefined());
    manager->useMicrophone();
    QObject *player = model().fmsFreeSwitchAudioPlayer();
    // On the online side a repeated call is not silent. It announces the mode again, which makes
    // two events for two calls, but it keeps the existing player instead of building a second one.
    manager->useMicrophone();
    EXPECT_EQ(model().fmsFreeSwitchAudioPlayer(), player);
    EXPECT_EQ(events.size(), 2u);
    manager->useTelephone();
    // Going back to the telephone takes the player off the model and overwrites the remembered
    // false with true.
    EXPECT_EQ(model().fmsFreeSwitchAudioPlayer(), nullptr);
    EXPECT_TRUE(stored().boolValue());
    EXPECT_TRUE(model().isListeningTelephone());
}

TEST_F(ConferenceCallTest, APairedCallClosesTheSetUpOnlyOnTheTelephone)
{
    model().messageTarget()->dispatchEvent(Event(Event::ON_CONF_CALL_JOINED));
    model().messageTarget()->dispatchEvent(Event(Event::ON_CONF_CALL_LEFT));
    manager->useMicrophone();
    // Whatever the first two dispatches and the switch recorded is dropped, so the last check
    // covers only the joined call that arrives while listening online.
    events.clear();
    model().messageTarget()->dispatchEvent(Event(Event::ON_CONF_CALL_JOINED));
    EXPECT_TRUE(events.empty());
}

TEST_F(ConferenceCallTest, TheConnectionLightMovesToTheTelephoneAndOpensTheDialIn)
{
    // Starting online gives the press something to switch. From the telephone there would be no
    // mode change in the list.
    manager->useMicrophone();
    events.clear();
    audio::FreeSwitchConnectionIndicator light;
    EXPECT_FALSE(light.connected());
    light.press();
    EXPECT_TRUE(model().isListeningTelephone());
    // The order is part of the check: the mode changes first, then the dial-in is requested.
    EXPECT_EQ(events, (std::vector<QString>{u"ConferenceCallModeChanged"_s, u"btnBroadcastMicPhoneOnly"_s}));
}

TEST_F(ConferenceCallTest, TheCallStateMovesToOnlineListeningOnlyAfterTheFirstChangeSet)
{
    // The same change is sent twice. In the first set it is passed over, because that set makes
    // the initial choice and leaves the participant on the telephone. From the second set on it
    // moves them online.
    sync({{u"ConferenceCallState"_s, u"change"_s}});
    EXPECT_TRUE(model().isListeningTelephone());
    sync({{u"ConferenceCallState"_s, u"change"_s}});
    EXPECT_FALSE(model().isListeningTelephone());
}

TEST_F(ConferenceCallTest, AFreeAccountsPresenterIsWelcomedUntilClosingIt)
{
    // Both flags are needed before the first change set, since that is when the welcome takes the
    // place of the audio choice.
    model().setIsPresenter(true);
    model().setIsAccountFreeMeeting(true);
    sync({});
    ASSERT_EQ(layer.rowCount(), 1);
    EXPECT_TRUE(events.empty()) << "no audio choice while welcoming";
    sync({{u"ConferenceCallState"_s, u"change"_s}});
    ASSERT_EQ(layer.rowCount(), 2);
    // The layer gives its dialogs out as plain QObjects. The cast yields null for any other kind
    // of dialog, so the check after it also proves that row 1 is a welcome.
    auto *welcome = qobject_cast<audio::WelcomeScreen *>(
        layer.data(layer.index(1), controls::PopUpLayer::HostRole).value<QObject *>());
    ASSERT_NE(welcome, nullptr);
    // Closing depends on the page. On the first page the press is ignored and the row stays; after
    // Continue the same press works, as the end of the test relies on.
    welcome->pressClose();
    EXPECT_EQ(layer.rowCount(), 2) << "the first page has no close";
    welcome->pressContinue();
    EXPECT_EQ(welcome->title(), u"Join The Call"_s);
    ASSERT_NE(welcome->callInfo(), nullptr);
    welcome->pressBack();
    EXPECT_EQ(welcome->title(), u"Welcome"_s);
    welcome->pressContinue();
    welcome->pressClose();
    // With the welcome closed, a change of the call state takes the presenter to listening online.
    sync({{u"ConferenceCallState"_s, u"change"_s}});
    EXPECT_FALSE(model().isListeningTelephone());
}

TEST_F(ConferenceCallTest, TheSetUpDialogAppliesTheChoiceAndItsTabs)
{
    audio::TalkPreviewer *dialog = audio::TalkPreviewer::open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->state(), u"Phone"_s);
    EXPECT_TRUE(events.empty()) << "already on the telephone: nothing to switch";
    // Choosing a tab is enough to switch: tab 0 moves the model off the telephone at once, without
    // a confirming press.
    dialog->selectTab(0);
    EXPECT_EQ(dialog->state(), u"MicrophoneMobile"_s);
    EXPECT_FALSE(model().isListeningTelephone());
    // The count is taken just before the event, so the check does not depend on how often the
    // dialog redrew while opening and changing tabs.
    const int redraws = dialog->redraws();
    model().messageTarget()->dispatchEvent(Event(Event::MEETING_AUDIO_MUTING_STATE));
    EXPECT_EQ(dialog->redraws(), redraws + 1);
    EXPECT_EQ(dialog->selectedTab(), 0);
    dialog->pressClose();
    // Only the last event is compared, because the tab switch has already put a mode change into
    // the list.
    EXPECT_EQ(events.back(), u"TalkPreviewer_btnCancel_click"_s);

    // Opened while listening online, it applies that choice once more.
    events.clear();
    audio::TalkPreviewer *online = audio::TalkPreviewer::open();
    EXPECT_EQ(online->state(), u"MicrophoneMobile"_s);
    EXPECT_EQ(events, (std::vector<QString>{u"ConferenceCallModeChanged"_s}));
}

TEST_F(ConferenceCallTest, TheAudioDialogsCloseAtTheMeetingsEndAndNeverShowInTheRecorder)
{
    using Open = std::function<session::PL_ModalDialogPanel *()>;
    // The two open functions return different dialog types. Wrapping them in one function type
    // that returns the shared base lets a single loop hold both to the same rules.
    const std::pair<const char *, Open> dialogs[] = {
        {"audio set-up", [] { return audio::TalkPreviewer::open(); }},
        {"welcome", [] { return audio::WelcomeScreen::open(); }},
    };
    for (const auto &[what, open] : dialogs) {
        SCOPED_TRACE(what);
        // The second half of each round leaves the recorder's parameters in force, so every round
        // starts by configuring the session anew.
        configure();
        session::PL_ModalDialogPanel *dialog = open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(layer.hasModal());
        EXPECT_TRUE(dialog->isVisible());
        model().messageTarget()->dispatchEvent(Event(session::EndOfMeetingEvent::END_OF_MEETING));
        // After the end event the test no longer reads through `dialog`. It only asks the layer
        // whether that pointer is still open.
        EXPECT_FALSE(layer.isOpen(dialog));

        configure(session::PL_RootVariableVO::HostParameters{{u"isRecordingApp"_s, u"true"_s}});
        // In the recorder, opening still returns a dialog, so callers get an object and not null,
        // but it is invisible and the layer counts no modal.
        session::PL_ModalDialogPanel *hidden = open();
        ASSERT_NE(hidden, nullptr);
        EXPECT_FALSE(hidden->isVisible());
        EXPECT_FALSE(layer.hasModal());
        // No end of meeting is sent in this half, so the hidden dialog is closed by hand before
        // the next round.
        hidden->closeDialogBox();
    }
}

TEST_F(ConferenceCallTest, TheDialInPanelShowsTheCodeOfTheRoleAndThePin)
{
    slots = {{u"MPassCode"_s, u"111222"_s}, {u"PPassCode"_s, u"333444"_s}, {u"Toll"_s, u"+1 555"_s}};
    sync({{u"MPassCode"_s, u"change"_s}, {u"PPassCode"_s, u"change"_s}, {u"Toll"_s, u"change"_s}});
    // The deployment is shared by the whole process, so it is saved here and put back once the PIN
    // was read. The checks in between are EXPECTs, which do not leave the test, so the restoring
    // line is reached even when one fails.
    const session::Deployment before = session::Deployment::current();
    session::Deployment deployment = before;
    deployment.audioPinPrefix = u"*9"_s;
    deployment.audioPinOffset = 10;
    session::Deployment::setCurrent(deployment);
    model().currentUser()->setUniqueID(52);
    audio::ConferenceCallInfo attendee;
    EXPECT_EQ(attendee.state(), audio::ConferenceCallInfo::State::ListenOnPhone) << "not connected";
    EXPECT_EQ(attendee.phoneNumber(), u"+1 555"_s);
    // An empty entry between two commas is a gap between groups. The attendee's code 333444
    // becomes two groups of three and a closing hash.
    EXPECT_EQ(attendee.accessCodeTiles().join(u','), u"3,3,3,,4,4,4,,#"_s);
    // The PIN is the prefix, then offset plus id, then a hash: 10 + 52 = 62 gives *962#. The star
    // and the hash stand apart from the digits.
    EXPECT_EQ(attendee.audioPinTiles().join(u','), u"*,,9,6,2,,#"_s);
    session::Deployment::setCurrent(before);
    model().setIsPresenter(true);
    // This panel is built after the role changed and shows MPassCode, 111222, where the attendee's
    // showed PPassCode.
    audio::ConferenceCallInfo presenter;
    EXPECT_EQ(presenter.accessCodeTiles().join(u','), u"1,1,1,,2,2,2,,#"_s);
    events.clear();
    presenter.pressListenOnline();
    EXPECT_EQ(presenter.state(), audio::ConferenceCallInfo::State::ListenOnline);
    presenter.pressListenOnline();
    EXPECT_EQ(events.size(), 2u) << "the manager is called again";
}

struct TileCase
{
    QString code;
    QString tiles;
};

// GoogleTest finds this by argument type and uses it to print the parameter, so a failing case is
// shown by its code and not as raw bytes.
void PrintTo(const TileCase &c, std::ostream *os) { *os << '"' << c.code.toStdString() << '"'; }

class AccessCodeTiles : public ::testing::TestWithParam<TileCase>
{};

TEST_P(AccessCodeTiles, GroupDigitsAndEndWithAHash)
{
    EXPECT_EQ(audio::DialInTiles::accessCode(GetParam().code).join(u','), GetParam().tiles);
}

// A last digit that would stand alone joins the group before it: 1234567 is shown as 123 and 4567.
// A code that already ends in a hash does not get a second one.
INSTANTIATE_TEST_SUITE_P(Codes, AccessCodeTiles,
                         ::testing::Values(TileCase{u"123456"_s, u"1,2,3,,4,5,6,,#"_s},
                                           TileCase{u"123456789"_s, u"1,2,3,,4,5,6,,7,8,9,,#"_s},
                                           TileCase{u"1234567"_s, u"1,2,3,,4,5,6,7,,#"_s},
                                           TileCase{u"12#"_s, u"1,2,,#"_s}, TileCase{u""_s, u""_s}));

TEST(AudioPin, IsThePrefixTheRaisedIdAndAHash)
{
    EXPECT_EQ(audio::DialInTiles::buildAudioPin(u"1"_s, 0, 52), u"152#"_s);
    // The offset is added to the id as a number before the text is joined: 25 + 75 = 100, hence
    // *7100#.
    EXPECT_EQ(audio::DialInTiles::buildAudioPin(u"*7"_s, 25, 75), u"*7100#"_s);
    // The id comes in as a double. One that is no whole number yields no PIN at all, not a rounded
    // one: 52.5 becomes neither 52 nor 53.
    EXPECT_EQ(audio::DialInTiles::buildAudioPin(u"1"_s, 0, std::nan("")), QString());
    EXPECT_EQ(audio::DialInTiles::buildAudioPin(u"1"_s, 0, 1e300), QString()) << "no sum past what it can hold";
    EXPECT_EQ(audio::DialInTiles::buildAudioPin(u"1"_s, 0, 52.5), QString());
}

TEST_F(ConferenceCallTest, TheMicrophoneManagerHandsOutNoMicrophone)
{
    auto *mics = audio::MicManager::getInstance();
    EXPECT_EQ(mics, audio::MicManager::getInstance());
    // The flag is lowered first, so finding it raised afterwards proves that asking for a
    // microphone sets it.
    model().setNO_MICS_FOUND(false);
    EXPECT_EQ(mics->mic(), nullptr);
    EXPECT_TRUE(model().NO_MICS_FOUND());
    audio::MicManager::setNameSource([] { return QStringList{u"Built-in"_s}; });
    mics->getMicNames();
    EXPECT_EQ(mics->micNamesArrayCollection(), QStringList{u"Built-in"_s});
    EXPECT_EQ(mics->numberOfMics(), 1);
    mics->setMicIndex(0);
    // A listed name and a chosen index still do not make a microphone available.
    EXPECT_FALSE(mics->isMicAvailable());
    audio::MicManager::setNameSource([] { return QStringList{}; });
    mics->getMicNames();
    // The placeholder takes a row in the list but is not counted, so the number of microphones can
    // be 0 while the list has one entry. Use numberOfMics, not the list's size, to tell whether
    // there are any.
    EXPECT_EQ(mics->micNamesArrayCollection(), QStringList{u"No Mic Found"_s});
    EXPECT_EQ(mics->numberOfMics(), 0);
}

} // namespace
