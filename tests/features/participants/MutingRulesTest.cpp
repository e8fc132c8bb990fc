// The muting decision, the icon and the unmute test for each audio mode, and
// the mute actions against the model: the toggle, the telephone requests and
// their minimum delay, the message at the caller limit, the own webcam.

#include "features/participants/MutingRules.h"
#include "MemorySlotStore.h"
#include "QtPrinters.h"
#include "SessionFixture.h"
#include "controls/PopUpLayer.h"
#include "features/participants/MuteActions.h"
#include "features/participants/UserSlot.h"
#include "session/MeetingEvent.h"
#include "session/User.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using participants::MutingContext;
namespace Rules = participants::MutingRules;
namespace Actions = participants::MuteActions;

namespace {

// meeting() puts kOwn in as the local participant's id, so a record made with it is the local
// participant's own, and the default kOther makes it somebody else's. The two must differ, or the
// cases on muting others would test the own record.
constexpr double kOwn = 7;
constexpr double kOther = 9;

// The defaults describe somebody else: an attendee at a desktop with permission and a microphone,
// not muted and not talking. A case therefore names just the fields that matter to it. Designated
// initialisers have to follow the order of declaration, so moving a field here breaks cases such
// as {.self = true, .phone = true, .member = ...}.
struct RecordSpec
{
    double id = kOther;
    // The cases use 20 for an attendee and 1 or 2 for a presenter. The priority belongs to the
    // record being judged. Whether the local participant is a presenter is a separate input,
    // localIsPresenter in the context.
    double priority = 20;
    bool self = false, presenter = false, qa = false;
    bool phone = false;
    QString member = QString(); // null: not paired
    bool permission = true, mic = true;
    QString device = u"desktop"_s;
    bool talking = false;
};

// Returns an owned record, so a test can keep it and look at the flags after an action, or pass
// *make(...) straight into a call, where the temporary lives until the full expression ends.
std::unique_ptr<session::User> make(const RecordSpec &s)
{
    auto u = std::make_unique<session::User>();
    u->setUniqueID(s.id);
    u->setPriority(s.priority);
    u->setIsSelfMuted(s.self);
    u->setIsPresenterMuted(s.presenter);
    u->setIsQAMuted(s.qa);
    u->setHasSelectedPhone(s.phone);
    // The test is isNull and not isEmpty: a QString that was never set becomes an AMF null, while
    // a string that was set is passed on as a string even when it has no characters. The
    // difference between a telephone without a partner and a paired one hangs on this.
    u->setFreeSwitchMemberID(s.member.isNull() ? amf::Value::null() : amf::Value(s.member));
    u->setAllowedFlashPermission(s.permission);
    u->setHasMic(s.mic);
    u->setDeviceType(s.device);
    u->setIsTalking(s.talking);
    return u;
}

// Builds the surroundings in which a record is judged. Mode 1 is everyone unmuted, 2 is Q&A and 3
// is listen-only. With the default arguments the local participant is an attendee and nobody
// counts as an unmuted caller. Fields not set here keep the defaults of MutingContext.
MutingContext meeting(unsigned mode, bool localPresenter = false, double unmuted = 0)
{
    MutingContext c;
    c.audioMode = mode;
    c.localIsPresenter = localPresenter;
    c.localUniqueID = kOwn;
    c.unmutedCallerCount = unmuted;
    return c;
}

// One row of the decision table: the mode and the record go in, and the flag and the two texts are
// expected back. The first member is not an input to the rules; it names the row in the test
// output.
struct DecisionCase
{
    const char *what;
    unsigned mode;
    RecordSpec record;
    bool muted;
    QString action;
    QString state;
};

// GoogleTest finds this overload through the namespace of the argument, so it has to stay in the
// same namespace as DecisionCase. Without it a failing row would be printed as raw bytes instead
// of its description.
void PrintTo(const DecisionCase &c, std::ostream *os) { *os << c.what; }

class MutingDecision : public ::testing::TestWithParam<DecisionCase>
{};

// The context is made from the mode alone, so all rows are seen through the eyes of an attendee. A
// presenter in this table is the person judged, never the one who looks.
TEST_P(MutingDecision, GivesTheStateAndTheTexts)
{
    const DecisionCase &c = GetParam();
    const auto user = make(c.record);
    const participants::UserMutingState state = Rules::isMuted(*user, meeting(c.mode));
    EXPECT_EQ(state.isMuted(), c.muted);
    EXPECT_EQ(state.currentAvailableActionText(), c.action);
    EXPECT_EQ(state.currentStateText(), c.state);
}

// The u prefix of the first piece and the _s suffix of the last hold for the whole joined literal.
// The break tag is part of the expected text, so the comparison is with the markup and not with
// what it looks like on screen.
const QString kListenOnly = u"Meeting is in Listen-Only mode, so all Attendees are muted.<br/>To unmute a single "
                            "Attendee, promote them to Presenter."_s;

// Some rows differ in one input to show which rule wins. The own record in mode 2 with qa set gets
// the Q&A text; with self set as well it gets the plain "Click to unmute yourself." The qa flag
// mutes in mode 2 and not in mode 1. The presenter flag mutes an attendee in mode 1, yet leaves a
// record of priority 2 unmuted in mode 3. When a rule is added or moved, such neighbours show
// whether the order has changed.
INSTANTIATE_TEST_SUITE_P(
    Modes, MutingDecision,
    ::testing::Values(
        DecisionCase{"listen-only mutes an unmuted attendee", 3, {}, true, kListenOnly, u"Muted"_s},
        DecisionCase{"listen-only: a presenter-muted presenter follows the self chain alone",
                     3,
                     {.priority = 2, .presenter = true},
                     false,
                     u"You cannot mute a presenter."_s,
                     u"Unmuted"_s},
        DecisionCase{"Q&A mutes the own record",
                     2,
                     {.id = kOwn, .qa = true},
                     true,
                     u"Meeting is in Q&A mode. Click to unmute yourself."_s,
                     u"Muted"_s},
        DecisionCase{"Q&A and self-muted: the self chain",
                     2,
                     {.id = kOwn, .self = true, .qa = true},
                     true,
                     u"Click to unmute yourself."_s,
                     u"Muted"_s},
        DecisionCase{"Q&A without a microphone",
                     2,
                     {.qa = true, .mic = false},
                     true,
                     u"Attendee has no mic and must call in using a phone."_s,
                     u"Muted because no mic is available"_s},
        DecisionCase{"Q&A flag counts only in mode 2",
                     1,
                     {.qa = true},
                     false,
                     u"Click to mute this attendee's mic, stop their webcam and<br/>disable their ability to unmute "
                     "themselves."_s,
                     u"Unmuted"_s},
        DecisionCase{"presenter and self muted attendee, own",
                     1,
                     {.id = kOwn, .self = true, .presenter = true},
                     true,
                     u"A presenter must unmute you before you can unmute yourself."_s,
                     u"Muted by presenter and yourself"_s},
        DecisionCase{"presenter-muted other attendee",
                     1,
                     {.presenter = true},
                     true,
                     u"Click to unmute."_s,
                     u"Muted by presenter"_s},
        DecisionCase{"self-muted other presenter under a presenter's mute",
                     1,
                     {.priority = 1, .self = true, .presenter = true},
                     true,
                     u"This presenter has muted themselves, and only they can unmute themselves."_s,
                     u"Muted by another presenter"_s},
        DecisionCase{
            "own telephone not paired", 1, {.id = kOwn, .phone = true}, true, u"Show dial-in information."_s, u""_s},
        DecisionCase{"other telephone not paired", 1, {.phone = true}, true, u""_s, u"Unpaired"_s},
        DecisionCase{"an empty member id counts as paired",
                     1,
                     {.id = kOwn, .phone = true, .member = u""_s},
                     false,
                     u"Click to mute yourself."_s,
                     u"Unmuted"_s},
        DecisionCase{"no microphone online",
                     1,
                     {.id = kOwn, .mic = false},
                     true,
                     u"Please call in using phone."_s,
                     u"Muted because no mic is available"_s}));

// The constructor takes the action before the state, but the tooltip shows the state first: the
// action "a" and the state "S" come out as a bold S, a break and then a. Swapped arguments would
// show up here.
TEST(MutingStateText, TooltipIsBoldStateThenActionOrTheActionAlone)
{
    EXPECT_EQ(participants::UserMutingState(true, u"a"_s, u"S"_s).attendeeListToolTip(),
              u"<span fontWeight=\"bold\">S</span><br/>a"_s);
    EXPECT_EQ(participants::UserMutingState(true, u"Show dial-in information."_s, u""_s).attendeeListToolTip(),
              u"Show dial-in information."_s);
}

// The icon is a view that does not own its characters. It must point at storage that outlives the
// table, as the constants in Rules::Icon do; a view of a temporary string would dangle by the time
// the row runs.
struct IconCase
{
    const char *what;
    unsigned mode;
    RecordSpec record;
    bool videoPlaying;
    QStringView icon;
};

void PrintTo(const IconCase &c, std::ostream *os) { *os << c.what; }

class MutingIcon : public ::testing::TestWithParam<IconCase>
{};

TEST_P(MutingIcon, FollowsTheFirstMatchingRule)
{
    const IconCase &c = GetParam();
    MutingContext context = meeting(c.mode);
    // meeting() has no argument for the video, so the flag is set on the finished context. It
    // matters to the talking icon: the same paired, talking telephone gives PhoneTalking without a
    // video and PhoneUnmuted with one.
    context.isYouTubeVideoPlaying = c.videoPlaying;
    EXPECT_EQ(Rules::getMutingIcon(*make(c.record), context), c.icon.toString());
}

namespace Icon = Rules::Icon;
// No row sets an id, so these are the icons of another participant. The rows also pin defaults
// that are easy to miss: a record without a device type shows MicMutedBySelf although its self
// flag is false, and an unpaired telephone has an icon of its own, apart from the muted one.
INSTANTIATE_TEST_SUITE_P(
    Rows, MutingIcon,
    ::testing::Values(
        IconCase{"tablet", 1, {.device = u"android_tablet"_s}, false, Icon::SpeakersOnly},
        IconCase{"telephone-only caller", 1, {.device = u"phone"_s}, false, Icon::SpeakersOnly},
        IconCase{"unpaired telephone", 1, {.phone = true}, false, Icon::PhoneNotPaired},
        IconCase{"muted telephone", 1, {.self = true, .phone = true, .member = u"m"_s}, false, Icon::PhoneMuted},
        IconCase{"talking telephone", 1, {.phone = true, .member = u"m"_s, .talking = true}, false, Icon::PhoneTalking},
        IconCase{"talking while a video plays",
                 1,
                 {.phone = true, .member = u"m"_s, .talking = true},
                 true,
                 Icon::PhoneUnmuted},
        IconCase{"no device type", 1, {.device = QString()}, false, Icon::MicMutedBySelf},
        IconCase{"listen-only attendee", 3, {}, false, Icon::MicMutedByMeeting},
        IconCase{"no permission", 1, {.permission = false}, false, Icon::MicDisabledByFlashPermission},
        IconCase{"no microphone", 1, {.mic = false}, false, Icon::MicDisabledByNoMic},
        IconCase{"talking", 1, {.talking = true}, false, Icon::MicTalking},
        IconCase{"unmuted", 1, {}, false, Icon::MicUnmuted}));

// The same paired telephone is asked four times, so just the context varies. As an attendee it is
// refused in mode 3, and in mode 1 with 25 unmuted callers, which already counts as the limit.
// With the local presenter flag both answers turn to yes.
TEST(CanUnmuteSelf, ListenOnlyAndTheCallerLimitBindOnlyAttendees)
{
    const auto onPhone = make({.id = kOwn, .phone = true, .member = u"m"_s});
    EXPECT_FALSE(Rules::getCanUnmuteSelf(*onPhone, meeting(3)));
    EXPECT_TRUE(Rules::getCanUnmuteSelf(*onPhone, meeting(3, true)));
    EXPECT_FALSE(Rules::getCanUnmuteSelf(*onPhone, meeting(1, false, 25)));
    EXPECT_TRUE(Rules::getCanUnmuteSelf(*onPhone, meeting(1, true, 25)));
    // A missing permission does not stop somebody from unmuting, while a missing microphone does.
    // The two flags look alike in the record but must not be merged into one check.
    EXPECT_TRUE(Rules::getCanUnmuteSelf(*make({.id = kOwn, .permission = false}), meeting(1)));
    EXPECT_FALSE(Rules::getCanUnmuteSelf(*make({.id = kOwn, .mic = false}), meeting(1)));
    EXPECT_FALSE(Rules::getCanUnmuteSelf(*make({.id = kOwn, .presenter = true, .phone = true}), meeting(1)));
}

// The result of mute() and unmute() tells whether the record is muted after the call, not whether
// the call changed something. Muting a record that is already muted gives true, and an attendee's
// vain attempt to mute somebody else gives false.
TEST(MuteAndUnmute, ChangeOwnFlagsOrAPresentersFlagOnOthers)
{
    auto both = make({.self = true, .presenter = true});
    EXPECT_TRUE(Rules::mute(*both, meeting(1)));
    // Muting oneself in Q&A mode trades one flag for the other: self is set and qa is cleared. The
    // record stays muted throughout, but from then on by its owner's choice.
    auto own = make({.id = kOwn, .qa = true});
    EXPECT_TRUE(Rules::mute(*own, meeting(2)));
    EXPECT_TRUE(own->isSelfMuted());
    EXPECT_FALSE(own->isQAMuted());
    auto other = make({});
    EXPECT_FALSE(Rules::mute(*other, meeting(1)));
    EXPECT_FALSE(other->isPresenterMuted()) << "an attendee cannot mute another";
    EXPECT_TRUE(Rules::mute(*other, meeting(1, true)));
    EXPECT_TRUE(other->isPresenterMuted());
    EXPECT_FALSE(Rules::unmute(*other, meeting(1, true)));
    // Unmuting oneself clears the self flag and leaves the presenter's. The record is therefore
    // still muted and the call returns true.
    auto ownPresenterMuted = make({.id = kOwn, .self = true, .presenter = true});
    EXPECT_TRUE(Rules::unmute(*ownPresenterMuted, meeting(1)));
    EXPECT_FALSE(ownPresenterMuted->isSelfMuted());
    EXPECT_TRUE(ownPresenterMuted->isPresenterMuted());
}

// The actions against a real model on a manual clock, with a fake connection.
class MuteActionsTest : public testing_support::SessionTest
{
protected:
    // The base class comes first, because the model and the scheduler used below are its own. The
    // id is set in the model and in the current user's record, so both agree with the records that
    // tests make with kOwn.
    void SetUp() override
    {
        SessionTest::SetUp();
        model().setPlNetConnection(&calls);
        model().setUniqueUserId(kOwn);
        model().currentUser()->setUniqueID(kOwn);
        controls::PopUpLayer::setMain(&layer);
        // Moves the clock on by 10,000 ms before the first action, so that times a test sets a
        // little in the past, such as now minus 100, stay above zero.
        scheduler.advance(10'000);
    }
    void TearDown() override
    {
        // The layer is a member of the fixture and is destroyed after TearDown. The static pointer
        // to it has to be cleared before that, or the next user of the main layer would reach a
        // dead object.
        controls::PopUpLayer::setMain(nullptr);
        SessionTest::TearDown();
    }
    // Gives the names of the requests in the order they were sent. Tests compare the whole list,
    // so a request too many fails them just as a missing one does.
    std::vector<QString> methods() const
    {
        std::vector<QString> out;
        for (const auto &c : calls.calls)
            out.push_back(c.method);
        return out;
    }
    testing_support::FakeServerCalls calls;
    controls::PopUpLayer layer;
};

// Counted from the first mute at 0 ms: at 2000 ms the unmute is held back but a mute passes, so an
// unmute needs more than 2000 ms and a mute at least 2000. The mute passing at that same moment
// shows that the refused unmute did not restart the delay. The last mute comes 1999 ms after the
// second one and is not sent, which leaves two requests.
TEST_F(MuteActionsTest, TelephoneRequestsKeepTheirMinimumDelay)
{
    const auto own = make({.id = kOwn});
    Actions::mutePhone(*own);
    scheduler.advance(2000);
    Actions::unmutePhone(*own); // exactly 2000 ms: an unmute waits
    Actions::mutePhone(*own);   // a mute goes ahead
    scheduler.advance(1999);
    Actions::mutePhone(*own);
    EXPECT_EQ(methods(), (std::vector<QString>{Actions::MUTE_PHONE.toString(), Actions::MUTE_PHONE.toString()}));
    EXPECT_EQ(calls.calls[0].args, (amf::Elements{amf::Value(kOwn)}));
}

// The local participant is a presenter here and is refused all the same, unlike in
// getCanUnmuteSelf, where 25 callers do not bind a presenter. A refusal returns false, leaves the
// flag alone and puts one message on the pop-up layer. Muting adds no caller, so it goes through
// at the same count.
TEST_F(MuteActionsTest, TheCallerLimitRefusesEveryUnmuteButNoMute)
{
    model().setIsPresenter(true);
    model().setUnmutedCallerCount(25);
    auto muted = make({.presenter = true, .phone = true, .member = u"m"_s});
    EXPECT_FALSE(Actions::toggleMute(*muted));
    EXPECT_TRUE(muted->isPresenterMuted());
    ASSERT_EQ(layer.rowCount(), 1);
    auto unmuted = make({.phone = true, .member = u"m"_s});
    Actions::toggleMute(*unmuted);
    EXPECT_TRUE(unmuted->isPresenterMuted());
}

TEST_F(MuteActionsTest, APresenterClearsOnlyTheQAFlagInQAMode)
{
    model().setIsPresenter(true);
    model().setMeetingAudioMutingState(2);
    auto qa = make({.qa = true, .phone = true, .member = u"m"_s});
    Actions::toggleMute(*qa);
    EXPECT_FALSE(qa->isQAMuted());
    EXPECT_FALSE(qa->isPresenterMuted());
    // In listen-only mode this record has no flag of its own to clear, and the toggle sets the
    // presenter flag on it instead of trying to lift the mode's mute.
    model().setMeetingAudioMutingState(3);
    auto listenOnly = make({.phone = true, .member = u"m"_s});
    Actions::toggleMute(*listenOnly);
    EXPECT_TRUE(listenOnly->isPresenterMuted());
}

// Both own records, the unpaired telephone and the online one, lead to the broadcast and not to a
// change of flags. The second toggle comes at the same clock time as the first and still asks, so
// opening the set-up does not start the minimum delay.
TEST_F(MuteActionsTest, TheOwnToggleWithoutAPairedTelephoneOpensTheAudioSetUp)
{
    int asked = 0;
    model().messageTarget()->listen(
        session::MeetingEvent::ON_BUTTON_BROADCAST_MIC_PHONE_ONLY, &layer, [&](const auto &) { ++asked; });
    auto own = make({.id = kOwn, .phone = true});
    Actions::toggleMute(*own);
    auto online = make({.id = kOwn});
    Actions::toggleMute(*online);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(online->isSelfMuted());
    model().setLastMuteUmuteTime(double(scheduler.now()) - 100);
    Actions::toggleMute(*own);
    EXPECT_EQ(asked, 2) << "within the minimum delay nothing happens";
}

TEST_F(MuteActionsTest, TheOwnSlotDecidesTheTelephoneLeg)
{
    // An attendee's own telephone, muted by a presenter while the bridge has it open.
    auto slot = make({.id = kOwn, .presenter = true, .phone = true, .member = u"m"_s});
    Actions::setCurrentUserMicOrPhoneState(*slot);
    EXPECT_EQ(methods(), (std::vector<QString>{Actions::MUTE_PHONE.toString()}));
    EXPECT_TRUE(model().currentUser()->isPresenterMuted());
    Actions::setCurrentUserMicOrPhoneState(*slot);
    EXPECT_EQ(calls.calls.size(), 1u) << "an unchanged slot applies nothing";

    // Goes past the minimum delay that the mute request started, since an unmute sent within 2000
    // ms of it would be held back. The new record has no mute flag while the bridge still has the
    // leg muted, and that difference is what calls for the unmute.
    scheduler.advance(3000);
    auto released = make({.id = kOwn, .phone = true, .member = u"m"_s});
    released->setIsFreeSwitchMuted(true);
    Actions::setCurrentUserMicOrPhoneState(*released);
    EXPECT_EQ(methods().back(), Actions::UNMUTE_PHONE.toString());
    EXPECT_EQ(model().mutingIcon(), Rules::Icon::PhoneUnmuted.toString());
}

TEST_F(MuteActionsTest, AForcedCheckUnmutesTheLegTheListenOnlyModeMuted)
{
    // The own slot as the server holds it: the leg that the listen-only mode had the bridge mute.
    testing_support::MemorySlotStore store;
    model().setPlUserSharedObject(&store);
    model().setMeetingAudioMutingState(3);
    auto slot = make({.id = kOwn, .phone = true, .member = u"m"_s});
    slot->setIsFreeSwitchMuted(true);
    // The slot goes straight into the hash and not through writeSlot(), because it stands for what
    // the server holds, not for something the client wrote.
    store.slots.insert(participants::UserSlot::slotName(kOwn), participants::UserSlot::withFields(*slot, {}));
    Actions::setCurrentUserMicOrPhoneState(*slot);
    EXPECT_EQ(methods(), (std::vector<QString>{Actions::MUTE_PHONE.toString()}));
    EXPECT_FALSE(model().currentUser()->isFreeSwitchMuted()) << "only the nine muting fields are copied";
    // Dropped so that the comparison below sees just the requests made after the mode changed.
    calls.calls.clear();

    // Back to everyone unmuted: the control bar's forced check of the current participant.
    scheduler.advance(3000);
    model().setMeetingAudioMutingState(1);
    // The record passed in says the bridge has not muted the leg; the stored slot says it has. The
    // unmute goes out nevertheless. The check is forced because the participant's fields are the
    // same as before, and an unchanged record is otherwise passed over.
    Actions::setCurrentUserMicOrPhoneState(*model().currentUser(), true);
    EXPECT_EQ(methods(), (std::vector<QString>{Actions::UNMUTE_PHONE.toString()}));
    // The store is a local and is destroyed at the end of the test, before the fixture is taken
    // down, so the model must let go of it here.
    model().setPlUserSharedObject(nullptr);
}

} // namespace
