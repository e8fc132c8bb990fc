// The recording dialog and the recorder-instance bridge over a fresh model:
// what the dialog shows for each status, which recording calls it raises on
// the bus, and what the recorder instance hands its host and its server.

#include "../../session/SessionFixture.h"

#include "controls/PopUpLayer.h"
#include "features/recording/RecordingAppManager.h"
#include "features/recording/RecordingModal.h"
#include "session/MeetingEvent.h"

#include "platform/device/HostBridge.h"

#include <QHash>

using namespace Qt::StringLiterals;
using recording::RecordingModal;
using session::MeetingEvent;
using State = RecordingModal::ViewState;

namespace {

// Stands in for the meeting's shared object. A name that was never written yields a
// default-constructed value, so tests only set the slots they care about.
class FakeSlots : public QObject, public session::SharedSlots
{
    Q_OBJECT
    Q_INTERFACES(session::SharedSlots)
public:
    amf::Value getProperty(QStringView name) const override { return values.value(name.toString()); }
    QHash<QString, amf::Value> values;
};

// Puts a dialog between a fake shared object, which it reads, and a listener that stores the three
// recording calls in the order they are raised. Tests drive it with answer() and pending() and
// then check raised by position, so an extra or reordered call shows up as a failure.
class RecordingDialog : public testing_support::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        controls::PopUpLayer::setMain(&layer);
        model().setPlMainSharedObject(&slots);
        // The lambda copies the view, not the text. That is enough here because each view points
        // at a string literal, which outlives the loop and the listener.
        for (const QStringView call :
             {u"client_getRecordingStatus", u"client_RecordSession", u"client_StopRecordingSession"}) {
            model().messageTarget()->listen(call, &listener, [this, call](const session::BusEvent &event) {
                raised.emplace_back(call.toString(), event.eventData());
            });
        }
    }
    void TearDown() override
    {
        // The model and the popup layer were given addresses of fixture members, so both are
        // cleared before the base class tears down and the members are destroyed.
        model().setPlMainSharedObject(nullptr);
        controls::PopUpLayer::setMain(nullptr);
        SessionTest::TearDown();
    }

    // The server's answer to the status request, as the bridge hands it on.
    void answer(bool hasRecording, bool isRecording)
    {
        model().setHasRecording(hasRecording);
        model().setIsRecording(isRecording);
        model().messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::INIT_RECORDING_WIZARD, true));
    }
    // Writes the slot before dispatching, so that a listener which reads the slot back during the
    // event finds the same state as the event's own value.
    void pending(bool on)
    {
        slots.values[u"recordingStartPending"_s] = on;
        model().messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::RECORDING_START_PENDING, false, false, on));
    }
    std::vector<QString> names() const
    {
        std::vector<QString> out;
        for (const auto &r : raised)
            out.push_back(r.first);
        return out;
    }

    controls::PopUpLayer layer;
    FakeSlots slots;
    QObject listener;
    std::vector<std::pair<QString, amf::Value>> raised;
};

TEST_F(RecordingDialog, ShowsWhatTheStatusSays)
{
    struct Case
    {
        const char *what = "";
        bool pending = false;
        bool has = false;
        bool is = false;
        State state = State::Standard;
        QStringView main;
        QStringView text;
        QStringView close;
    };
    const Case cases[] = {
        {"first recording",
         false,
         false,
         false,
         State::Standard,
         RecordingModal::START,
         RecordingModal::TEXT_START,
         u"Close"},
        {"running", false, true, true, State::Standard, RecordingModal::STOP, RecordingModal::TEXT_RECORDING, u"Close"},
        {"starting", true, false, false, State::Standard, RecordingModal::WAIT, RecordingModal::TEXT_PENDING, u"Close"},
        {"has one",
         false,
         true,
         false,
         State::Overwrite,
         RecordingModal::START,
         RecordingModal::TEXT_ASKING,
         u"Cancel"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The slot is set without an event, since no dialog is open yet to hear one. It is written
        // for every case, so the true of "starting" does not carry over into "has one".
        slots.values[u"recordingStartPending"_s] = c.pending;
        RecordingModal *dialog = RecordingModal::open();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->mainLabel(), RecordingModal::WAIT); // until the server has answered
        answer(c.has, c.is);
        EXPECT_EQ(dialog->state(), c.state);
        EXPECT_EQ(dialog->mainLabel(), c.main);
        EXPECT_EQ(dialog->statusText(), c.text);
        EXPECT_EQ(dialog->closeLabel(), c.close);
        dialog->close();
    }
    // Four cases, four requests: each open() asks once, and neither the answer nor close() raises
    // a further call.
    EXPECT_EQ(names(), std::vector<QString>(4, u"client_getRecordingStatus"_s));
}

TEST_F(RecordingDialog, AppendOverwriteAndStopRaiseTheirCalls)
{
    RecordingModal *dialog = RecordingModal::open();
    answer(true, false);
    ASSERT_EQ(dialog->state(), State::Overwrite);
    dialog->pressOverwrite();
    EXPECT_EQ(dialog->state(), State::Standard);
    // The three calls so far are the status request from open(), the record call and a second
    // status request sent after it. The assertion stops the test before the indexed reads below if
    // one is absent.
    ASSERT_EQ(raised.size(), 3u);
    EXPECT_EQ(raised[1], std::pair(u"client_RecordSession"_s, amf::Value(true)));
    EXPECT_EQ(raised[2].first, u"client_getRecordingStatus");

    // While the server starts, the main button does nothing; then it stops whatever the status.
    answer(true, false);
    dialog->pressAppend();
    // Index 3 follows from the three calls counted above. The flag is false this time: an append
    // keeps the existing recording, where the overwrite sent true.
    EXPECT_EQ(raised[3], std::pair(u"client_RecordSession"_s, amf::Value(false)));
    pending(true);
    EXPECT_EQ(dialog->mainLabel(), RecordingModal::WAIT);
    // The count is taken after the append's own calls, so the comparison isolates what a press
    // during the pending state adds, which must be nothing.
    const size_t before = raised.size();
    dialog->pressRecording();
    EXPECT_EQ(raised.size(), before);
    pending(false);
    // The last answer reported isRecording as false, yet the label turns to STOP: the end of the
    // pending state counts as a running recording without a new answer.
    EXPECT_EQ(dialog->mainLabel(), RecordingModal::STOP);
    EXPECT_EQ(dialog->statusText(), RecordingModal::TEXT_RECORDING);

    // A stop sends the stop and the status request and closes at once.
    ASSERT_EQ(layer.rowCount(), 1);
    dialog->pressRecording();
    // Read from the back, so the check does not depend on how many calls the earlier steps raised.
    // The stop has to come second to last and the status request last, so that the server is asked
    // after it was told to stop.
    EXPECT_EQ(names().back(), u"client_getRecordingStatus");
    EXPECT_EQ(names()[names().size() - 2], u"client_StopRecordingSession");
    EXPECT_EQ(layer.rowCount(), 0);
}

TEST_F(RecordingDialog, AFirstStartAppendsAndTheMeetingsEndClosesIt)
{
    RecordingModal *dialog = RecordingModal::open();
    // With no earlier recording there is nothing to overwrite, so the main button starts directly
    // and sends false, the same flag as an append.
    answer(false, false);
    dialog->pressRecording();
    EXPECT_EQ(raised[1], std::pair(u"client_RecordSession"_s, amf::Value(false)));
    // No button is pressed here: the dialog listens for the meeting's end itself and leaves the
    // layer.
    model().messageTarget()->dispatchEvent(session::EndOfMeetingEvent(session::EndOfMeetingEvent::END_OF_MEETING));
    EXPECT_EQ(layer.rowCount(), 0);
}

TEST_F(RecordingDialog, InTheRecorderInstanceItAsksButNeverShows)
{
    model().rootVariableVO()->setIsRecordingApp(true);
    RecordingModal *dialog = RecordingModal::open();
    ASSERT_TRUE(dialog);
    // A caller still gets a usable dialog object in the recorder instance; only its display is
    // suppressed, and its status request goes out as usual.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(names(), std::vector<QString>{u"client_getRecordingStatus"_s});
    model().rootVariableVO()->setIsRecordingApp(false);
}

class RecorderBridge : public testing_support::SessionTest
{
protected:
    void TearDown() override
    {
        // The manager is reached through static functions and its state outlives a test, so it is
        // reset before the connection is taken away. The connection points at the fixture's calls
        // member and must not stay in the model after that.
        recording::RecordingAppManager::reset();
        model().setPlNetConnection(nullptr);
        SessionTest::TearDown();
    }
    testing_support::FakeServerCalls calls;
};

TEST_F(RecorderBridge, OnlyTheRecorderInstanceTellsItsHost)
{
    recording::RecordingAppManager::onRecordingStart(true);
    recording::RecordingAppManager::onRecordingStop();
    // An ordinary participant's client goes through the same two functions, but nothing reaches
    // the host.
    EXPECT_TRUE(hostHook->commands.empty());

    // The upper-case value checks that the parameter is read without regard to case; the next test
    // passes it in lower case.
    configure(session::PL_RootVariableVO::HostParameters{{u"isRecordingApp"_s, u"TRUE"_s}});
    recording::RecordingAppManager::onRecordingStart(true);
    recording::RecordingAppManager::onRecordingStop();
    recording::RecordingAppManager::onRecordingAppInit();
    // Exactly three commands also proves that the two calls made before the configuration were
    // dropped, not held back and delivered later.
    ASSERT_EQ(hostHook->commands.size(), 3u);
    EXPECT_EQ(hostHook->commands[0].name, u"onRecordingStart");
    EXPECT_EQ(hostHook->commands[0].args, amf::Elements{amf::Value(true)});
    EXPECT_EQ(hostHook->commands[1].name, u"onRecordingStop");
    EXPECT_EQ(hostHook->commands[2].name, u"onRecordingAppInitialized");
}

// A host page that keeps what the client hands it.
struct PageHost : device::HostBridge
{
    void command(const QString &name, const amf::Elements &) override { commands.push_back(name); }
    void callPage(const QString &, const amf::Elements &) override {}
    std::vector<QString> commands;
};

TEST_F(RecorderBridge, OnlyARecorderWithAHostMakesTheCallbackObject)
{
    EXPECT_EQ(recording::RecordingAppManager::forRecorderWithHost(), nullptr); // no recorder, no host
    configure(session::PL_RootVariableVO::HostParameters{{u"isRecordingApp"_s, u"true"_s}});
    EXPECT_EQ(recording::RecordingAppManager::forRecorderWithHost(), nullptr); // a recorder without a host

    auto page = std::make_shared<PageHost>();
    // The model is rebuilt from nothing because the host page is handed over at configuration, as
    // the last member of this argument. Both conditions, recorder and host, are then met.
    session::PL_ModelLocator::releaseAll();
    session::PL_ModelLocator::configure({&scheduler,
                                         session::PL_RootVariableVO::HostParameters{{u"isRecordingApp"_s, u"true"_s}},
                                         {},
                                         browser,
                                         {},
                                         page});
    // This follows the rebuild because the new model is the one that has to carry the connection
    // on which the session events arrive as calls.
    model().setPlNetConnection(&calls);
    ASSERT_NE(recording::RecordingAppManager::forRecorderWithHost(), nullptr);

    // The page's session events, in any letter case, become the recorder's calls, without arguments.
    for (const QString &event :
         {u"Started"_s, u"connected"_s, u"STOPPED"_s, u"error"_s, u"ended"_s, u"cancelled"_s, u"other"_s})
        EXPECT_TRUE(page->invoke(u"onDVRSessionEvent"_s, amf::Value(event)));
    EXPECT_TRUE(page->invoke(u"onDVRSessionUpdate"_s, amf::Value(u"anything"_s)));
    std::vector<QString> methods;
    for (const auto &call : calls.calls) {
        methods.push_back(call.method);
        EXPECT_TRUE(call.args.empty());
    }
    // Seven events and one update go in, four calls come out. "ended", "cancelled", "other" and
    // the update are accepted, since invoke() returns true for them, but send nothing to the
    // server.
    EXPECT_EQ(methods,
              (std::vector<QString>{u"client_RecordingAppStarted"_s,
                                    u"client_RecordingAppInitialized"_s,
                                    u"client_RecordingAppStopped"_s,
                                    u"client_RecordingAppError"_s}));

    // Its host commands reach the page.
    recording::RecordingAppManager::onRecordingStart(true);
    EXPECT_EQ(page->commands, std::vector<QString>{u"onRecordingStart"_s});
}

} // namespace

#include "RecordingTest.moc"
