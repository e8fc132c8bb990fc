// Recording end to end: a presenter's client records the demo meeting from
// its recording dialog, over the demo recording the service made, while an
// attendee's client takes part; the service then serves the new script.

#include "Meeting.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::ClientProcess;
using testing_support::Meeting;

namespace {

constexpr int kJoinMs = 30000;

// In the meeting, past the audio set-up dialog that a participant on the telephone starts with.
bool inMeeting(ClientProcess &client)
{
    return client.waitForVisible(u"groupAppContainer"_s, kJoinMs) && Meeting::closeAudioSetUp(client);
}

QByteArray script(Meeting &meeting)
{
    QNetworkAccessManager http;
    QNetworkReply *reply = http.get(
        QNetworkRequest(QUrl(u"http://127.0.0.1:%1/streams/demo/1/commands.xml"_s.arg(meeting.service().httpPort()))));
    testing_support::waitFor([&] { return reply->isFinished(); }, 5000);
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return body;
}

TEST(Recording, APresenterOverwritesTheDemoRecordingAndStopsIt)
{
    Meeting meeting;
    ASSERT_TRUE(meeting.started()) << meeting.service().error().toStdString();
    EXPECT_TRUE(script(meeting).contains("commandName=\"createPoll\"")); // the service's own demo recording

    auto presenter = meeting.join(u"demo"_s, u"Pia"_s, {u"--param"_s, u"p=1"_s});
    auto attendee = meeting.join(u"demo"_s, u"Abe"_s);
    ASSERT_TRUE(inMeeting(*presenter)) << presenter->log().toStdString();
    ASSERT_TRUE(inMeeting(*attendee)) << attendee->log().toStdString();

    ASSERT_TRUE(presenter->waitForVisible(u"btnRecord"_s, kJoinMs));
    ASSERT_TRUE(presenter->tap(u"btnRecord"_s));
    ASSERT_TRUE(presenter->waitForVisible(u"btnOverwrite"_s)) << presenter->log().toStdString();
    EXPECT_EQ(presenter->property(u"btnRecordingClose"_s, u"text"_s).toString(), u"Cancel");
    presenter->screenshot(u"recording-overwrite"_s);
    ASSERT_TRUE(presenter->tap(u"btnOverwrite"_s));

    // The server takes a moment; then the dialog offers the stop.
    ASSERT_TRUE(presenter->waitForProperty(u"btnRecording"_s, u"text"_s, u"Stop Recording"_s, 15000))
        << presenter->property(u"btnRecording"_s, u"text"_s).toString().toStdString();
    EXPECT_EQ(presenter->property(u"txtRecordingStatus"_s, u"text"_s).toString(),
              u"This meeting is currently being recorded.  To stop the recording, you can click the button below, "
              u"or end the meeting.");
    presenter->screenshot(u"recording-running"_s);
    testing_support::waitFor([] { return false; }, 1500); // the meeting goes on a while
    ASSERT_TRUE(presenter->tap(u"btnRecording"_s));
    EXPECT_TRUE(presenter->waitForVisible(u"recordingModal"_s, 5000, false));

    const QByteArray recorded = script(meeting);
    EXPECT_FALSE(recorded.contains("commandName=\"createPoll\""))
        << "the demo recording was not overwritten: " << recorded.toStdString();
    EXPECT_EQ(recorded.count("commandName=\"startRecording\""), 1);
    EXPECT_EQ(recorded.count("commandName=\"endRecording\""), 1);
    // The meeting as it stood when the recording began.
    const qsizetype presenterName = recorded.indexOf("commandName=\"presenter_name\"");
    ASSERT_GE(presenterName, 0) << recorded.left(2000).toStdString();
    EXPECT_TRUE(recorded.mid(presenterName, 120).contains("commandArguments=\"Pia\""));
    EXPECT_FALSE(recorded.contains("commandName=\"isRecording\""));
}

} // namespace
