// The command script in the client: how its XML reads into commands, and how
// the loader finds it on the script server, falls back to the script as
// recorded, and tells the participant when neither can be had.

#include "../../session/SessionFixture.h"
#include "LocalHttpServer.h"
#include "ServiceProcess.h"

#include "controls/PopUpLayer.h"
#include "features/recording/RecordingScriptReader.h"
#include "features/recording/RecordingScriptUtility.h"
#include "platform/device/QtScheduler.h"
#include "platform/web/HttpClient.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using recording::RecordingScriptReader;

namespace {

// Wraps commands in the root element the reader expects. The opening tag with its line break takes
// 41 characters, which matters where a test cuts the document at a fixed length.
QByteArray script(const QByteArray &commands)
{
    return "<recordedCommands ek=\"k\" psid=\"1\" d=\"0\">\n" + commands + "</recordedCommands>";
}

// The arguments come as a boolean, a text or a record. A record's attribute holds only the encoded
// text "[object Object]", and its content sits in a child element named commandArguments, so the
// reader has to look at both.
TEST(ScriptReader, ReadsNamesTimesLabelsAndTheThreeKindsOfArgument)
{
    const auto reading = RecordingScriptReader::read(script(
        "<command commandName=\"chatMessage\" commandTime=\"1.5\" commandArguments=\"%5Bobject%20Object%5D\">"
        "<object name=\"commandArguments\"><property name=\"message\" value=\"hi%20%26%20%u20AC\"/>"
        "<property name=\"v\" value=\"TRUE\"/><object name=\"inner\"><property name=\"n\" value=\"1\"/></object>"
        "</object></command>\n"
        "<command commandName=\"PLScreenShare_on\" commandTime=\"2\" commandArguments=\"False\"/>\n"
        "<command commandName=\"frameNum\" commandTime=\"3\" commandArguments=\"007\"/>\n"
        "<command commandName=\"editedCuePoint\" commandTime=\"4\" commandNameCustom=\"Q &amp; A\" "
        "commandArguments=\"\"/>\n"
        "<command commandTime=\"5\" commandArguments=\"%5Bobject%20Object%5D\"/>\n"
        "<command commandName=\"meeting_links_string\" commandTime=\"6\" "
        "commandArguments=\"%5Bobject%20Object%5D%2C%5Bobject%20Object%5D\"><object name=\"commandArguments\">"
        "<object name=\"0\"><property name=\"url\" value=\"a\"/></object><object name=\"1\"/></object></command>\n"
        "<command commandName=\"other\" commandTime=\"7\" "
        "commandArguments=\"%5Bobject%20Object%5D%2C%5Bobject%20Object%5D\"/>\n"
        "<command commandName=\"a%\" commandTime=\"8\" commandArguments=\"100%\"/>\n"));
    ASSERT_TRUE(reading.ok) << reading.error.toStdString();
    const auto &c = reading.commands;
    ASSERT_EQ(c.size(), 8u);
    EXPECT_EQ(c[0]->commandTime, 1.5);
    // Two escape forms are mixed in this value: %20 and %26 are ordinary percent escapes, while
    // %u20AC names a UTF-16 unit and is not part of standard URL encoding. A plain URL decoder
    // would leave the euro sign undecoded.
    EXPECT_EQ(c[0]->commandArguments[u"message"], amf::Value(u"hi & €"_s));
    // "TRUE" here and "False" in the next command both become booleans, so the words are matched
    // in any letter case, inside records as well as in the attribute.
    EXPECT_EQ(c[0]->commandArguments[u"v"], amf::Value(true));
    EXPECT_EQ(c[0]->commandArguments[u"inner"][u"n"], amf::Value(u"1"_s)); // numbers stay texts
    EXPECT_EQ(c[1]->commandArguments, amf::Value(false));
    // Turning this into a number would lose the leading zeros and give 7.
    EXPECT_EQ(c[2]->commandArguments, amf::Value(u"007"_s));
    EXPECT_EQ(c[3]->commandNameCustom, u"Q & A");
    // A missing label reads as an empty text, whereas a missing command name, checked next, is an
    // empty optional and so can be told apart from a name that is present but blank.
    EXPECT_EQ(c[2]->commandNameCustom, u"");
    EXPECT_FALSE(c[4]->commandName.has_value());
    EXPECT_TRUE(c[4]->commandArguments.isObject()); // a record without children is empty
    // Two markers joined by an encoded comma stand for a list. It is read as a record whose keys
    // are the positions as texts, "0" and "1", and an element without content still becomes an
    // empty record.
    EXPECT_EQ(c[5]->commandArguments[u"0"][u"url"], amf::Value(u"a"_s));
    EXPECT_TRUE(c[5]->commandArguments[u"1"].isObject());
    // The same two markers without a child element stay the decoded text. Only the single marker,
    // as in c[4], turns into an empty record when its child is absent.
    EXPECT_EQ(c[6]->commandArguments, amf::Value(u"[object Object],[object Object]"_s));
    EXPECT_EQ(c[7]->commandArguments, amf::Value(u"100%"_s)); // a lone percent sign stays
}

TEST(ScriptReader, ACommandWithoutANumberForItsTimeIsSkippedAndTheRestStays)
{
    const auto reading =
        RecordingScriptReader::read(script("<command commandName=\"a\" commandTime=\"1\" commandArguments=\"x\"/>"
                                           "<command commandName=\"b\" commandTime=\"soon\" commandArguments=\"x\"/>"
                                           "<command commandName=\"c\" commandArguments=\"x\"/>"
                                           "<command commandName=\"d\" commandTime=\"3\" commandArguments=\"x\"/>"));
    ASSERT_TRUE(reading.ok);
    // Both the unreadable time "soon" and the absent one are counted, and neither makes the
    // reading fail. With b and c gone, d moves up to index 1.
    EXPECT_EQ(reading.skipped, 2);
    ASSERT_EQ(reading.commands.size(), 2u);
    EXPECT_EQ(reading.commands[1]->commandName, u"d"_s);
}

TEST(ScriptReader, RefusesDocumentsThatAreNoScriptOrCannotBeTrusted)
{
    QByteArray deep = "<recordedCommands><command commandName=\"x\" commandTime=\"1\" "
                      "commandArguments=\"%5Bobject%20Object%5D\">";
    for (int i = 0; i < 200; ++i)
        deep += "<object name=\"o\">";
    // The last member is the expected otherRoot. It is true only for the well-formed document with
    // a different root element. Cutting at 70 characters leaves 29 after the root tag, which ends
    // inside the attribute name commandTime, so the parser meets a broken tag.
    const std::tuple<const char *, QByteArray, bool> cases[] = {
        {"another root", "<html><body/></html>", true},
        {"cut off", script("<command commandName=\"a\" commandTime=\"1\"/>").left(70), false},
        {"not XML", "{\"json\": true}", false},
        {"entities", "<!DOCTYPE r [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]><recordedCommands/>", false},
        {"too deep", deep, false},
    };
    for (const auto &[what, document, otherRoot] : cases) {
        const auto reading = RecordingScriptReader::read(document);
        EXPECT_FALSE(reading.ok) << what;
        EXPECT_TRUE(reading.commands.empty()) << what;
        EXPECT_EQ(reading.otherRoot, otherRoot) << what;
        EXPECT_FALSE(reading.error.isEmpty()) << what;
    }
}

// Runs the loader against a real HTTP server on this machine, with a popup layer to catch the
// message shown to the participant. Each test sets the server's answers, constructs a loader and
// waits for one of its signals.
class ScriptLoader : public testing_support::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        controls::PopUpLayer::setMain(&layer);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no loader is ever
        // pointed at a server that is not running.
        ASSERT_TRUE(server.start());
    }
    void TearDown() override
    {
        controls::PopUpLayer::setMain(nullptr);
        SessionTest::TearDown();
    }
    // The loader takes host and port without a scheme, so only the authority part of the server's
    // address is passed on.
    QString host() const { return server.url(u"/"_s).authority(); }

    controls::PopUpLayer layer;
    web_test::LocalHttpServer server;
    // Declared before http, which is constructed with a reference to it. Members are destroyed in
    // reverse order, so the clock also outlives the client.
    device::QtScheduler clock;
    web::HttpClient http{clock, web::HttpClient::Limits{recording::RecordingScriptUtility::kMaxScriptBytes, 10'000}};
};

TEST_F(ScriptLoader, TakesTheRecordedScriptWhenTheCustomisedOneIsNoScript)
{
    server.setHandler([](const web_test::HttpRequest &request) {
        web_test::HttpResponse response;
        if (request.target.endsWith("CustomCommands.xml"))
            response.body = "<html><body>Not here</body></html>";
        else
            response.body = script("<command commandName=\"a\" commandTime=\"0\" commandArguments=\"x\"/>");
        return response;
    });
    recording::RecordingScriptUtility loader(host(), u"demo"_s, 12, http);
    // The loader begins on construction, without a start call. The spy can still be attached
    // afterwards because the result is delivered later, while waitUntil runs.
    QSignalSpy loaded(&loader, &recording::RecordingScriptUtility::onRecordingScriptLoad);
    ASSERT_TRUE(web_test::waitUntil([&] { return loaded.count() == 1; }));
    EXPECT_EQ(loaded.at(0).at(0).toBool(), true);
    // The customised script is asked for first and the recorded one only after it proved unusable.
    // The key and the number form the folder, here demo/12.
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[0].target, "/streams/demo/12/CustomCommands.xml");
    EXPECT_EQ(server.requests()[1].target, "/streams/demo/12/commands.xml");
    ASSERT_EQ(loader.recordingScriptArray().size(), 1u);
    // A successful fallback is silent: the participant sees no message about the customised
    // script.
    EXPECT_EQ(layer.rowCount(), 0);
}

TEST_F(ScriptLoader, WhenNeitherCanBeHadItSaysSoAfterTwoRequests)
{
    server.setHandler([](const web_test::HttpRequest &request) {
        web_test::HttpResponse response;
        // The two requests fail in different ways: the first by its status, the second with status
        // 200 but a document that cannot be parsed. Both have to end in the same single failure.
        response.status = request.target.endsWith("CustomCommands.xml") ? 404 : 200;
        response.body = "<recordedCommands><command commandName=\"a\" commandTime=\"0\""; // cut off
        return response;
    });
    // A key cannot lead the request into another folder.
    recording::RecordingScriptUtility loader(host(), u"../x"_s, 1, http);
    QSignalSpy loaded(&loader, &recording::RecordingScriptUtility::onRecordingScriptLoad);
    QSignalSpy failed(&loader, &recording::RecordingScriptUtility::failed);
    ASSERT_TRUE(web_test::waitUntil([&] { return failed.count() == 1; }));
    EXPECT_EQ(loaded.count(), 0);
    ASSERT_EQ(server.requests().size(), 2);
    // The slash in "../x" is sent as %2F, so the whole key remains one path segment and the dots
    // do not climb a level.
    EXPECT_EQ(server.requests()[1].target, "/streams/..%2Fx/1/commands.xml");
    EXPECT_TRUE(loader.recordingScriptArray().empty());
    ASSERT_EQ(layer.rowCount(), 1);
    // The message box is reached as the object behind the layer's only row. Its message is
    // compared by its beginning, which leaves the rest of the wording free.
    QObject *box = layer.index(0).data(controls::PopUpLayer::HostRole).value<QObject *>();
    EXPECT_EQ(box->property("title").toString(), recording::RecordingScriptUtility::FAILURE_TITLE);
    EXPECT_TRUE(box->property("message").toString().startsWith(u"This recording cannot be played"_s));
}

TEST_F(ScriptLoader, WithoutAScriptServerItSaysSoAndAsksNobody)
{
    recording::RecordingScriptUtility loader(QString(), u"demo"_s, 1, http);
    // Even with an empty host the failure is not raised inside the constructor, or this spy,
    // attached after it, would miss the signal and the wait would run out.
    QSignalSpy failed(&loader, &recording::RecordingScriptUtility::failed);
    ASSERT_TRUE(web_test::waitUntil([&] { return failed.count() == 1; }));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(layer.rowCount(), 1);
}

TEST_F(ScriptLoader, ReadsWhatTheServiceRecorded)
{
    // This loader talks to a separate service process on its own port, not to the fixture's
    // server, so the reader is tried on a script the service itself delivers.
    testing_support::ServiceProcess service;
    ASSERT_TRUE(service.start()) << service.error().toStdString();
    recording::RecordingScriptUtility loader(u"127.0.0.1:%1"_s.arg(service.httpPort()), u"demo"_s, 1, http);
    QSignalSpy loaded(&loader, &recording::RecordingScriptUtility::onRecordingScriptLoad);
    ASSERT_TRUE(web_test::waitUntil([&] { return loaded.count() == 1; }));
    const recording::RecordingScript &commands = loader.recordingScriptArray();
    // Checked first because front() on an empty script is undefined.
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.front()->commandName, u"recordingPlaybackVersion"_s);
    // The version is compared as the text "2", since the reader does not turn digits into numbers.
    EXPECT_EQ(commands.front()->commandArguments, amf::Value(u"2"_s));
    const auto poll =
        std::find_if(commands.begin(), commands.end(), [](const auto &c) { return c->commandName == u"createPoll"_s; });
    // The poll is searched by name, as its position in the recorded script is not fixed here. The
    // assertion keeps the end iterator from being dereferenced below.
    ASSERT_NE(poll, commands.end());
    EXPECT_FALSE((*poll)->commandArguments[u"pollQuestion"].toString().isEmpty());
    // The answers are keyed by position as text, the same shape the reader gives a list of
    // records.
    EXPECT_EQ((*poll)->commandArguments[u"pollAnswers"][u"1"], amf::Value(u"Yes"_s));
    const auto cue =
        std::find_if(commands.begin(), commands.end(), [](const auto &c) { return !c->commandNameCustom.isEmpty(); });
    // Found by its label, not its name, so the name check that follows shows that the first
    // labelled command is an edited cue point.
    ASSERT_NE(cue, commands.end());
    EXPECT_EQ((*cue)->commandName, u"editedCuePoint"_s);
}

} // namespace
