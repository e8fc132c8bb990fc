// Recording a meeting over real loopback sessions: who may start and stop it,
// what its command script holds after a short meeting with slides, chat and a
// webcam, the webcam's stream on disk, and appending to or overwriting what
// was recorded before. Also the script's own format, read back.

#include "InProcessServer.h"

#include "service/ChatServer.h"
#include "service/CommandScript.h"
#include "service/FlvFile.h"
#include "service/PollServer.h"
#include "service/Recordings.h"
#include "service/ScreenShares.h"
#include "service/WebcamSeats.h"

#include "platform/device/QtScheduler.h"

#include "ServiceProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using service::RecordedCommand;
using testing_support::InProcessServerTest;
using testing_support::RtmpTestPeer;
namespace Event = rtmp::SharedObjectEventType;

namespace {

// Each peer joins with this shared object. The tests write its slots as a client would, and read
// them on the server through mainSlot().
const QString kMain = u"pelorin_presentation"_s;
// The presenter's seat: the first to sign in keeps the id that the test peers give, 42.
const QString kSeat = u"vidConf42_mc"_s;

// A server in the test's own process, with the services whose events are recorded and two peers
// already in the meeting. Tests act through the peers, start a recording with record(), stop it
// with a call, and then read the script and the streams from a temporary directory.
class RecordingsTest : public InProcessServerTest
{
protected:
    // The session id is the second half of "demo/1", by which the tests find both the room and the
    // folder of its recording.
    RecordingsTest() : InProcessServerTest(300) { meeting.sessionId = u"1"_s; }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        InProcessServerTest::SetUp();
        // The presenter has to join first, because kSeat relies on the id that the first to sign
        // in keeps.
        presenter = join(u"Pia"_s, 1);
        attendee = join(u"Abe"_s, 3);
        ASSERT_TRUE(presenter && attendee);
    }

    std::unique_ptr<RtmpTestPeer> join(const QString &name, int userType)
    {
        return InProcessServerTest::join(name, userType, {kMain});
    }

    // Empty only when no answer came. A refusal is an answer too, with the name "_error", so a
    // test that depends on the outcome compares the name.
    std::optional<rtmp::Command> ask(RtmpTestPeer &peer, const QString &method, std::vector<amf::Value> args = {})
    {
        return peer.awaitResult(peer.call(method, std::move(args)));
    }

    // [0, hasRecording, isRecording] as the server answers it.
    std::pair<bool, bool> status(RtmpTestPeer &peer)
    {
        const auto answer = ask(peer, u"client_getRecordingStatus"_s);
        EXPECT_TRUE(answer && answer->name == u"_result");
        // The expectation above has already marked the failure; this return only keeps the lines
        // below from reading an argument that is not there.
        if (!answer || answer->arguments.empty())
            return {};
        return {answer->arguments[0].at(1).toBool(), answer->arguments[0].at(2).toBool()};
    }

    bool record(bool overwrite)
    {
        const auto answer = ask(*presenter, u"client_RecordSession"_s, {overwrite});
        if (!answer || answer->name != u"_result")
            return false;
        // The answer to the call comes before the recording runs. Without this wait, what a test
        // does next could happen before the recording has begun.
        return testing_support::waitFor([&] { return recordings.isRecording(*server.room(u"demo/1"_s)); }, 5000);
    }

    // Reads the file anew on each call, so a test can compare the script before and after another
    // recording. On failure it returns an empty list, which callers rule out before they use
    // front() or back().
    std::vector<RecordedCommand> script()
    {
        QFile file(folder() + u"/commands.xml"_s);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QString error;
        auto read = service::script::read(file.readAll(), &error);
        EXPECT_TRUE(read) << error.toStdString();
        return read ? *read : std::vector<RecordedCommand>{};
    }

    QString folder() const { return dir.path() + u"/demo/1"_s; }

    // The pointers lead into the list passed in, so that list has to stay alive and unchanged
    // while they are used; callers keep it in a variable of their own.
    static std::vector<const RecordedCommand *> named(const std::vector<RecordedCommand> &commands, const QString &name)
    {
        std::vector<const RecordedCommand *> out;
        for (const RecordedCommand &c : commands) {
            if (c.name == name)
                out.push_back(&c);
        }
        return out;
    }

    // Declared before `recordings`, which takes its path when it is constructed, and so also
    // removed after it.
    QTemporaryDir dir;
    service::WebcamSeats seats{server};
    service::ChatServer chat{server};
    service::ScreenShares shares{server};
    service::PollServer polls{server};
    service::Recordings recordings{server, scheduler, dir.path()};
    // The peers are the last members and are therefore destroyed first, while the services and the
    // server they talk to still exist.
    std::unique_ptr<RtmpTestPeer> presenter;
    std::unique_ptr<RtmpTestPeer> attendee;
};

TEST_F(RecordingsTest, OnlyAPresenterStartsAndStopsAndEverybodyAsksTheStatus)
{
    EXPECT_EQ(status(*attendee), std::pair(false, false));
    for (const QString &method : {u"client_RecordSession"_s, u"client_StopRecordingSession"_s}) {
        const auto refused = ask(*attendee, method, {false});
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->name, u"_error") << method.toStdString();
    }
    // The refused calls must also have had no effect, which the error name alone does not show.
    EXPECT_FALSE(recordings.isRecording(*server.room(u"demo/1"_s)));

    // The start takes a moment, which the main object's "recordingStartPending" shows.
    ASSERT_TRUE(ask(*presenter, u"client_RecordSession"_s, {false}));
    // Read straight after the answer, without waiting: the slot has to be set by the time the
    // caller is answered.
    EXPECT_TRUE(server.room(u"demo/1"_s)->mainSlot(u"recordingStartPending"_s).toBool());
    EXPECT_TRUE(attendee->awaitCall(u"onRecordingStart"_s, 5000));
    // By the time the attendee hears of the start, the pending mark has to be gone and isRecording
    // set.
    EXPECT_FALSE(server.room(u"demo/1"_s)->mainSlot(u"recordingStartPending"_s).toBool());
    EXPECT_TRUE(server.room(u"demo/1"_s)->mainSlot(u"isRecording"_s).toBool());
    EXPECT_EQ(status(*attendee), std::pair(true, true)); // its script is saved from the start

    ASSERT_TRUE(ask(*presenter, u"client_StopRecordingSession"_s));
    EXPECT_TRUE(attendee->awaitCall(u"onRecordingStop"_s));
    // Stopping clears only the second flag; the script that was saved remains.
    EXPECT_EQ(status(*attendee), std::pair(true, false));
}

TEST_F(RecordingsTest, AShortMeetingIsRecordedWithItsTimesAndItsWebcamStream)
{
    ASSERT_TRUE(record(false));
    // Slides, chat and a webcam that goes on air and sends pictures.
    presenter->sendSharedObject(kMain, {RtmpTestPeer::event(Event::RequestChange, u"frameNum"_s, 3.0)});
    // The text contains characters that XML reserves, so reading it back unchanged below also
    // tests the escaping.
    presenter->notify(u"FCChat.chat_mc.sendMessage"_s, {u"hello & <all>"_s, -1.0});
    // A poll runs, with one vote.
    presenter->notify(u"PL_Tallivex.m_PL_Tallivex.createPoll"_s,
                      {u"Lunch?"_s, amf::Value::array({amf::Value::null(), u"Yes"_s, u"No"_s}), 7.0});
    presenter->sendSharedObject(kMain, {RtmpTestPeer::event(Event::RequestChange, u"poll_status"_s, 3.0)});
    // The list of answers has a null at index 0, so 1 is Yes and 2 is No. This vote should come
    // back as voteName 2 with voteValue 1.
    attendee->notify(u"PL_Tallivex.m_PL_Tallivex.vote"_s, {2.0});
    ASSERT_TRUE(ask(*presenter, u"FCAVPresence."_s + kSeat + u".connect"_s));
    ASSERT_TRUE(ask(*presenter, u"FCAVPresence."_s + kSeat + u".startPublish"_s, {kSeat, true, false, u""_s}));
    const quint32 stream = presenter->createStream();
    ASSERT_NE(stream, 0u);
    presenter->notify(u"publish"_s, {kSeat, u"live"_s}, stream);
    // The pictures are sent only after the publish has been confirmed, so none of them arrives
    // before the stream is on air.
    ASSERT_TRUE(presenter->awaitStatus(stream, u"NetStream.Publish.Start"_s));
    for (quint32 n = 0; n < 10; ++n) {
        rtmp::Message picture;
        picture.type = rtmp::MessageType::Video;
        picture.streamId = stream;
        picture.timestamp = 5000 + n * 100; // a publisher's own clock
        // The upper half of the first byte is the FLV frame type, 1 for a key frame and 2 for one
        // that depends on others, so pictures 0 and 5 are key frames. The rest is filler, as
        // nothing here decodes it.
        picture.payload = QByteArray(n % 5 ? "\x22" : "\x12", 1) + QByteArray(20, char(n));
        presenter->send(picture);
    }
    // Gives the recording a measurable length; the last command is later expected at 0.5 s or
    // more.
    testing_support::waitFor([] { return false; }, 600); // the meeting runs a while
    ASSERT_TRUE(ask(*presenter, u"FCAVPresence."_s + kSeat + u".stopPublish"_s));
    ASSERT_TRUE(ask(*presenter, u"client_StopRecordingSession"_s));

    const auto commands = script();
    // Asserted before the list is indexed, because front(), back() and commands[1] need it to be
    // filled.
    ASSERT_GE(commands.size(), 8u);
    EXPECT_EQ(commands.front().name, u"recordingPlaybackVersion");
    EXPECT_EQ(commands.front().arguments, amf::Value(u"2"_s));
    EXPECT_EQ(commands[1].name, u"startRecording");
    EXPECT_EQ(commands.back().name, u"endRecording");
    for (size_t i = 1; i < commands.size(); ++i)
        EXPECT_LE(commands[i - 1].time, commands[i].time) << "in time order at " << i;
    EXPECT_GE(commands.back().time, 0.5);

    const auto pages = named(commands, u"frameNum"_s);
    // The page was changed once during the recording, so it must occur once, neither lost nor
    // doubled.
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->arguments, amf::Value(u"3"_s)); // replayed values are texts
    const auto lines = named(commands, u"chatMessage"_s);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->arguments[u"message"].toString(), u"hello & <all>");
    EXPECT_EQ(lines[0]->arguments[u"username"].toString(), u"Pia");

    const auto created = named(commands, u"createPoll"_s);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]->arguments[u"pollQuestion"], amf::Value(u"Lunch?"_s));
    EXPECT_EQ(created[0]->arguments[u"pollAnswers"][u"2"], amf::Value(u"No"_s));
    // The poll has only two answers; the third is expected as an empty text.
    EXPECT_EQ(created[0]->arguments[u"pollAnswers"][u"3"], amf::Value(u""_s));
    const auto votes = named(commands, u"pollVote"_s);
    // Several vote commands are allowed, as only the last one has to hold the final count.
    ASSERT_FALSE(votes.empty());
    EXPECT_EQ(votes.back()->arguments[u"voteName"], amf::Value(u"2"_s));
    EXPECT_EQ(votes.back()->arguments[u"voteValue"], amf::Value(u"1"_s));
    EXPECT_EQ(named(commands, u"poll_status"_s).size(), 1u);

    const auto starts = named(commands, u"startRecordingStream"_s);
    const auto stops = named(commands, u"stopRecordingStream"_s);
    ASSERT_EQ(starts.size(), 1u);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(starts[0]->arguments[u"seat"].toString(), kSeat);
    EXPECT_EQ(starts[0]->arguments[u"v"], amf::Value(true));
    // The count is also part of the stream's file name: the first stream of this seat is opened
    // below as the seat's name with ".1.flv".
    EXPECT_EQ(starts[0]->arguments[u"count"].toString(), u"1");
    const double duration = stops[0]->arguments[u"duration"].toNumber();
    // The duration in the stop command has to agree with the times of the two commands, in
    // seconds, with 0.01 left for rounding.
    EXPECT_NEAR(starts[0]->time + duration, stops[0]->time, 0.01);
    EXPECT_EQ(named(commands, u"vidConfStartPublish"_s).size(), 1u);
    EXPECT_EQ(named(commands, u"vidConfStopPublish"_s).size(), 1u);

    // The webcam's pictures on the recording's own clock, from its start.
    const auto file = service::FlvIndex::open(folder() + u'/' + kSeat + u".1.flv"_s);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->tags().size(), 10u);
    // The publisher's clock began at 5000, so a first time below 1000 shows that the times were
    // moved to the recording's clock.
    EXPECT_LT(file->tags().front().timestamp, 1000u);
    // Ten pictures lie nine steps of 100 ms apart, so the spacing must survive the move exactly.
    EXPECT_EQ(file->tags().back().timestamp - file->tags().front().timestamp, 900u);
    EXPECT_TRUE(file->tags().front().keyFrame);
}

// An encoder that starts slowly sends its first pictures late, in a burst, and
// then keeps time: the stream lies on the timeline where its own clock puts
// it, not where its first picture happened to arrive.
TEST_F(RecordingsTest, AWebcamWhoseFirstPicturesCameLateKeepsItsOwnTimes)
{
    ASSERT_TRUE(record(false));
    ASSERT_TRUE(ask(*presenter, u"FCAVPresence."_s + kSeat + u".connect"_s));
    ASSERT_TRUE(ask(*presenter, u"FCAVPresence."_s + kSeat + u".startPublish"_s, {kSeat, true, false, u""_s}));
    const quint32 stream = presenter->createStream();
    presenter->notify(u"publish"_s, {kSeat, u"live"_s}, stream);
    ASSERT_TRUE(presenter->awaitStatus(stream, u"NetStream.Publish.Start"_s));
    // Started once the stream is on air; from here on, picture n is due at n * 100 ms.
    QElapsedTimer since;
    since.start();
    const auto picture = [&](quint32 n) {
        rtmp::Message m;
        m.type = rtmp::MessageType::Video;
        m.streamId = stream;
        m.timestamp = 3000 + n * 100;
        // Pictures 0 and 10 are key frames, the others depend on earlier ones.
        m.payload = QByteArray(n % 10 ? "\x22" : "\x12", 1) + QByteArray(20, char(n));
        presenter->send(m);
    };
    // Pictures 0 to 5 were taken 100 ms apart from the start, but all come at 600 ms; then each on time.
    testing_support::waitFor([&] { return since.elapsed() >= 600; }, 5000);
    // Six pictures that cover 500 ms on the publisher's clock are sent at practically the same
    // moment.
    for (quint32 n = 0; n <= 5; ++n)
        picture(n);
    for (quint32 n = 6; n < 20; ++n) {
        // From here each picture waits until it is due: number 6 at 600 ms, the last one at 1900
        // ms.
        testing_support::waitFor([&] { return since.elapsed() >= qint64(n) * 100; }, 5000);
        picture(n);
    }
    ASSERT_TRUE(ask(*presenter, u"FCAVPresence."_s + kSeat + u".stopPublish"_s));
    ASSERT_TRUE(ask(*presenter, u"client_StopRecordingSession"_s));

    const auto file = service::FlvIndex::open(folder() + u'/' + kSeat + u".1.flv"_s);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->tags().size(), 20u);
    for (quint32 n = 0; n < 20; ++n) {
        // Counting from the arrival of the first picture would put number 0 at 600 ms. The
        // tolerance of 60 ms leaves room for delays in the test but not for such a shift.
        EXPECT_NEAR(double(file->tags()[n].timestamp), n * 100.0, 60) << n;
    }
}

TEST_F(RecordingsTest, TheMeetingsEndEndsTheRecording)
{
    ASSERT_TRUE(record(false));
    // Nobody calls for the recording to stop in this test. The meeting is ended by its key alone,
    // while the room is found by key and session.
    ASSERT_TRUE(server.endMeeting(u"demo"_s));
    ASSERT_TRUE(testing_support::waitFor([&] { return !recordings.isRecording(*server.room(u"demo/1"_s)); }));
    const auto commands = script();
    ASSERT_FALSE(commands.empty());
    // The script has to be closed properly, just as after a stop by the presenter.
    EXPECT_EQ(commands.back().name, u"endRecording");
    EXPECT_EQ(named(commands, u"session_status_id"_s).back()->arguments, amf::Value(u"3"_s));
}

TEST_F(RecordingsTest, AppendGoesOnFromTheEndAndOverwriteStartsAfresh)
{
    ASSERT_TRUE(record(false));
    presenter->sendSharedObject(kMain, {RtmpTestPeer::event(Event::RequestChange, u"meeting_title"_s, u"One"_s)});
    ASSERT_TRUE(ask(*presenter, u"client_StopRecordingSession"_s));
    const auto first = script();
    ASSERT_FALSE(first.empty());
    // The second recording may not start before this time, or the joined script would run
    // backwards.
    const double end = first.back().time;

    ASSERT_TRUE(record(false)); // append
    ASSERT_TRUE(ask(*presenter, u"client_StopRecordingSession"_s));
    const auto appended = script();
    EXPECT_EQ(named(appended, u"startRecording"_s).size(), 2u);
    EXPECT_EQ(named(appended, u"endRecording"_s).size(), 2u);
    // The longer list also makes it certain that every index of the loop below exists in both.
    ASSERT_GT(appended.size(), first.size());
    // What was recorded before must stay at the front, in the same order.
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(appended[i].name, first[i].name);
    EXPECT_GE(named(appended, u"startRecording"_s)[1]->time, end);

    ASSERT_TRUE(record(true)); // overwrite
    ASSERT_TRUE(ask(*presenter, u"client_StopRecordingSession"_s));
    const auto fresh = script();
    EXPECT_EQ(named(fresh, u"startRecording"_s).size(), 1u);
    // Times begin at zero again. Had the new recording gone on from the old one, the number of
    // starts above would be larger than one.
    EXPECT_LT(fresh.back().time, 1.0);
    // What the meeting shows stays in the new recording from its start.
    const auto titles = named(fresh, u"meeting_title"_s);
    // The title was set during the first recording and not touched since, so it can be here only
    // because the start of a recording also writes down what the meeting shows at that moment.
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0]->arguments, amf::Value(u"One"_s));
}

// A publisher's pictures on `stream`, on its own clock.
void sendPictures(RtmpTestPeer &peer, quint32 stream, int count)
{
    for (int n = 0; n < count; ++n) {
        rtmp::Message picture;
        picture.type = rtmp::MessageType::Video;
        picture.streamId = stream;
        picture.timestamp = quint32(700 + n * 40);
        picture.payload = QByteArray(n ? "\x23" : "\x13", 1) + QByteArray(30, char(n));
        peer.send(picture);
    }
}

TEST_F(RecordingsTest, AScreenShareStartedDuringTheRecordingIsRecordedUnderItsStreamName)
{
    ASSERT_TRUE(record(false));
    // The share's calls are not answered: the main object's slots say what became of them.
    const auto sharing = [&] { return server.room(u"demo/1"_s)->mainSlot(u"PLScreenShare_on"_s).toBool(); };
    presenter->call(
        u"client_PLScreenShare_Start"_s,
        {amf::Value::object(
            {{u"width"_s, 800}, {u"height"_s, 600}, {u"screenShareFileType"_s, u"flv"_s}, {u"userName"_s, u"Pia"_s}})});
    // The share has to be on before its stream is published.
    ASSERT_TRUE(testing_support::waitFor(sharing));
    const quint32 stream = presenter->createStream();
    presenter->notify(u"publish"_s, {u"Sharing1_1"_s, u"live"_s}, stream);
    ASSERT_TRUE(presenter->awaitStatus(stream, u"NetStream.Publish.Start"_s));
    sendPictures(*presenter, stream, 5);
    presenter->call(u"client_PLScreenShare_Stop"_s);
    // The recording is stopped only after the share has ended, so that the share's own stop
    // command can still get into the script.
    ASSERT_TRUE(testing_support::waitFor([&] { return !sharing(); }));
    ASSERT_TRUE(ask(*presenter, u"client_StopRecordingSession"_s));

    const auto commands = script();
    const auto starts = named(commands, u"client_PLScreenShare_Start"_s);
    ASSERT_EQ(starts.size(), 1u);
    // The request spells the key "userName", while the recorded command has it as "UserName".
    EXPECT_EQ(starts[0]->arguments[u"UserName"].toString(), u"Pia");
    EXPECT_EQ(named(commands, u"client_PLScreenShare_Stop"_s).size(), 1u);
    // The file carries the stream's name as it is, without the count that a webcam's file name
    // gets.
    const auto file = service::FlvIndex::open(folder() + u"/Sharing1_1.flv"_s);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->tags().size(), 5u);
}

TEST_F(RecordingsTest, ANameThatCannotBeAFileIsNotRecordedAndNothingLeavesTheFolder)
{
    ASSERT_TRUE(record(false));
    // Two steps up from demo/1 lead to the temporary directory itself, so a stream written under
    // this name would appear there as escape.1.flv.
    const QString seat = u"../../escape"_s;
    ASSERT_TRUE(ask(*presenter, u"FCAVPresence."_s + seat + u".connect"_s));
    ASSERT_TRUE(ask(*presenter, u"FCAVPresence."_s + seat + u".startPublish"_s, {seat, true, false, u""_s}));
    const quint32 stream = presenter->createStream();
    presenter->notify(u"publish"_s, {seat, u"live"_s}, stream);
    // The answer is not checked: whether the publish is accepted does not matter here, only that
    // nothing is recorded from it.
    presenter->awaitStatus(stream, u"NetStream.Publish.Start"_s);
    sendPictures(*presenter, stream, 3);
    ASSERT_TRUE(ask(*presenter, u"client_StopRecordingSession"_s));
    EXPECT_EQ(named(script(), u"startRecordingStream"_s).size(), 0u);
    // Lists the directory to which the seat's name would lead; the folder "demo" has to be all
    // there is.
    const QStringList everything = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_EQ(everything, QStringList{u"demo"_s});
    EXPECT_FALSE(QFileInfo::exists(dir.path() + u"/../escape.1.flv"_s));
}

TEST(CommandScriptTest, WritesTheEscapedFormAndReadsItBack)
{
    // A character up to 255 becomes % and two hex digits, as é does with E9; a higher one becomes
    // %u and four, as € does with 20AC. The slash stays as it is.
    EXPECT_EQ(service::script::escape(u"a b&c/é€"), u"a%20b%26c/%E9%u20AC");
    // A percent sign that starts no valid escape, as in "%zz" or at the very end, is kept as text
    // and is not an error.
    EXPECT_EQ(service::script::unescape(u"a%20b%26c/%E9%u20AC%zz%"), u"a b&c/é€%zz%");

    const amf::Value record =
        amf::Value::object({{u"seat"_s, u"s1"_s}, {u"v"_s, true}, {u"inner"_s, amf::Value::object({{u"x"_s, 2.0}})}});
    // The four commands cover one without arguments, one with a nested object, one with a label
    // and one whose argument is a bare value.
    const std::vector<RecordedCommand> commands{{0, u"startRecording"_s, {}, {}},
                                                {1.25, u"chatMessage"_s, record, {}},
                                                {2, u"editedCuePoint"_s, {}, u"Q & A"_s},
                                                {3, u"PLScreenShare_on"_s, false, {}}};
    const QByteArray xml = service::script::write(u"demo"_s, u"1"_s, commands);
    EXPECT_TRUE(xml.contains("<recordedCommands ek=\"demo\" psid=\"1\" d=\"0\">"));
    // Decoded, this attribute reads "[object Object]"; it marks a command whose arguments are an
    // object.
    EXPECT_TRUE(xml.contains("commandArguments=\"%5Bobject%20Object%5D\""));
    const auto read = service::script::read(xml);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 4u);
    EXPECT_EQ((*read)[1].time, 1.25);
    EXPECT_EQ((*read)[1].arguments[u"seat"], amf::Value(u"s1"_s));
    // Booleans come back as booleans, inside an object and on their own, while the number 2.0
    // comes back as the text "2".
    EXPECT_EQ((*read)[1].arguments[u"v"], amf::Value(true));
    EXPECT_EQ((*read)[1].arguments[u"inner"][u"x"], amf::Value(u"2"_s));
    // The ampersand has to survive both the writing and the reading of an XML attribute.
    EXPECT_EQ((*read)[2].label, u"Q & A");
    EXPECT_EQ((*read)[3].arguments, amf::Value(false));
}

TEST(CommandScriptTest, RefusesWhatItDidNotWrite)
{
    QByteArray deep = "<recordedCommands><command commandName=\"x\" commandTime=\"1\" "
                      "commandArguments=\"%5Bobject%20Object%5D\">";
    for (int i = 0; i < 100; ++i)
        deep += "<object name=\"o\">";
    // Each case is wrong in its own way. The entities are only declared and not used, so declaring
    // them has to be enough for a refusal, and the huge document is just one byte over the limit.
    const std::pair<const char *, QByteArray> cases[] = {
        {"cut off", "<recordedCommands><command commandName=\"a\" commandTime=\"1\"/><comm"},
        {"another root", "<html><body/></html>"},
        {"entities", "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><recordedCommands/>"},
        {"too deep", deep},
        {"huge", QByteArray(service::script::kMaxBytes + 1, ' ')},
    };
    for (const auto &[what, document] : cases) {
        QString error;
        EXPECT_FALSE(service::script::read(document, &error)) << what;
        // A refusal also has to give a reason, since script() prints that text when a script
        // cannot be read.
        EXPECT_FALSE(error.isEmpty()) << what;
    }
}

} // namespace
