// The slides' server side with real clients: a presenter uploads over HTTP,
// watches the conversion in the document list, shares the document and turns
// its pages; an attendee follows and a late joiner finds it all in place.

#include "RtmpTestPeer.h"
#include "ServiceProcess.h"
#include "platform/swf/Document.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;
using testing_support::RtmpTestPeer;
namespace Event = rtmp::SharedObjectEventType;

namespace {

const QString kMain = u"pelorin_presentation"_s;

// One participant and its copy of the main shared object, kept up to date from what the server sends.
struct Participant
{
    explicit Participant(const QString &name, int userType) : name(name), userType(userType) {}

    bool join(quint16 port)
    {
        if (!peer.connectTcp(port))
            return false;
        const auto reply = peer.connectApp(u"VelmoraV1/demo/1"_s, RtmpTestPeer::identity(name, userType));
        if (!reply || reply->name != u"_result")
            return false;
        peer.sendSharedObject(kMain, {RtmpTestPeer::event(Event::Use)});
        return waitFor([] { return true; });
    }
    // Takes in what has come, until `done` holds or the time is up.
    bool waitFor(const std::function<bool()> &done, int timeoutMs = 20'000)
    {
        QDeadlineTimer deadline(timeoutMs);
        do {
            if (auto so = peer.awaitSharedObject(kMain, nullptr, 50)) {
                for (const auto &event : so->events) {
                    for (const auto &[key, value] : event.changes)
                        slots[key] = value;
                }
            }
            if (done())
                return true;
        } while (!deadline.hasExpired());
        return false;
    }
    void write(const QString &key, const amf::Value &value)
    {
        peer.sendSharedObject(kMain, {RtmpTestPeer::event(Event::RequestChange, key, value)});
    }
    amf::Value slot(const QString &key) const
    {
        const auto it = slots.find(key);
        return it == slots.end() ? amf::Value() : it->second;
    }
    // The record of `name` in the document list, undefined when it is not there.
    amf::Value document(const QString &fileName) const
    {
        for (const amf::Value &record : slot(u"content_array"_s).elements()) {
            if (record[u"Name"].toString() == fileName)
                return record;
        }
        return {};
    }

    QString name;
    int userType;
    RtmpTestPeer peer;
    std::map<QString, amf::Value> slots;
};

class SlideLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(service.start()) << service.error().toStdString(); }

    // POSTs `content` as the file of a form, the way the client uploads; the HTTP status.
    int upload(const QString &userId, const QString &fileName, const QByteArray &content)
    {
        QUrl url(u"http://127.0.0.1:%1/AccountManager/FileUploadHandler.ashx"_s.arg(service.httpPort()));
        QUrlQuery query;
        query.addQueryItem(u"UserID"_s, userId);
        url.setQuery(query);
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "multipart/form-data; boundary=b0undary"_ba);
        const QByteArray body = "--b0undary\r\nContent-Disposition: form-data; name=\"file\"; filename=\""_ba +
            fileName.toUtf8() + "\"\r\nContent-Type: application/octet-stream\r\n\r\n"_ba + content +
            "\r\n--b0undary--\r\n"_ba;
        return finish(network.post(request, body)).first;
    }
    std::pair<int, QByteArray> get(const QString &address)
    {
        return finish(network.get(QNetworkRequest(QUrl(address))));
    }
    std::pair<int, QByteArray> finish(QNetworkReply *reply)
    {
        testing_support::waitFor([&] { return reply->isFinished(); }, 20'000);
        reply->deleteLater();
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    }

    testing_support::ServiceProcess service;
    QNetworkAccessManager network;
};

TEST_F(SlideLibraryTest, UploadConvertShareAndFollow)
{
    Participant ann(u"Ann"_s, 1); // presenter
    Participant bea(u"Bea"_s, 3); // attendee
    ASSERT_TRUE(ann.join(service.rtmpPort()));
    ASSERT_TRUE(bea.join(service.rtmpPort()));
    ASSERT_TRUE(ann.waitFor([&] { return ann.slot(u"content_array"_s).isArray(); }));
    const QString userId = ann.slot(u"account_userid"_s).toString();
    ASSERT_GE(userId.size(), 32); // not guessable from outside the meeting

    QFile pdf(QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/slides/review.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray deck = pdf.readAll();
    EXPECT_EQ(upload(u"0123"_s, u"review.pdf"_s, deck), 403);
    ASSERT_EQ(upload(userId, u"review.pdf"_s, deck), 200);
    ASSERT_EQ(upload(userId, u"notes.pptx"_s, "PK\x03\x04 a presentation"_ba), 200);

    // The list shows the conversion going on, then the finished document.
    bool sawProgress = false;
    ASSERT_TRUE(ann.waitFor([&] {
        const amf::Value record = ann.document(u"review.pdf"_s);
        sawProgress = sawProgress || record[u"Status"].toNumber() == 20;
        return record[u"Status"].toNumber() == 50;
    }));
    EXPECT_TRUE(sawProgress);
    const amf::Value record = ann.document(u"review.pdf"_s);
    EXPECT_EQ(record[u"PercentConverted"].toNumber(), 100);
    const amf::Value refused = ann.document(u"notes.pptx"_s);
    EXPECT_EQ(refused[u"Status"].toNumber(), 26);
    EXPECT_TRUE(refused[u"Message"].toString().contains(u"PDF"_s));
    EXPECT_TRUE(refused[u"Url"].toString().isEmpty());

    const auto [status, movie] = get(record[u"Url"].toString());
    ASSERT_EQ(status, 200);
    const swf::Document::Result read = swf::Document::parse(movie);
    ASSERT_TRUE(read.document) << read.message.toStdString();
    EXPECT_EQ(read.document->frameCount(), 6);

    // Only a presenter deletes.
    ASSERT_TRUE(bea.waitFor([&] { return !bea.document(u"notes.pptx"_s).isUndefined(); }));
    bea.peer.notify(u"deleteUserMeetingContentFile"_s, {u"notes.pptx"_s});
    // An answered call after it: by its answer the delete has been handled, and a removal would have come first.
    ASSERT_TRUE(bea.peer.awaitResult(bea.peer.call(u"noSuchMethod"_s)));
    EXPECT_FALSE(bea.waitFor([&] { return bea.document(u"notes.pptx"_s).isUndefined(); }, 300));
    ann.peer.notify(u"deleteUserMeetingContentFile"_s, {u"notes.pptx"_s});
    ASSERT_TRUE(ann.waitFor([&] { return ann.document(u"notes.pptx"_s).isUndefined(); }));

    // Ann shares the document and turns to page 2; Bea and, later, Cal follow.
    ann.write(u"FlexPaperSharingOn"_s, true);
    ann.write(u"swfFile"_s, record);
    ann.write(u"frameNum"_s, 1);
    ann.write(u"frameNum"_s, 2);
    ASSERT_TRUE(bea.waitFor([&] { return bea.slot(u"frameNum"_s) == amf::Value(2); }));
    EXPECT_EQ(bea.slot(u"swfFile"_s)[u"Url"], record[u"Url"]);
    EXPECT_EQ(bea.slot(u"FlexPaperSharingOn"_s), amf::Value(true));

    Participant cal(u"Cal"_s, 3);
    ASSERT_TRUE(cal.join(service.rtmpPort()));
    ASSERT_TRUE(cal.waitFor([&] { return cal.slot(u"frameNum"_s) == amf::Value(2); }));
    EXPECT_EQ(cal.slot(u"swfFile"_s)[u"Name"], amf::Value(u"review.pdf"_s));
    EXPECT_EQ(cal.document(u"review.pdf"_s)[u"Status"].toNumber(), 50);
}

TEST_F(SlideLibraryTest, DocumentsAreServedOnlyToTheirAccountAndOnlyWhenConverted)
{
    EXPECT_EQ(get(u"http://127.0.0.1:%1/slides/nobody/1.swf"_s.arg(service.httpPort())).first, 404);
    EXPECT_EQ(get(u"http://127.0.0.1:%1/slides/..%2F..%2Fetc/passwd"_s.arg(service.httpPort())).first, 404);
    EXPECT_EQ(upload({}, u"review.pdf"_s, "%PDF-1.4"_ba), 403);
}

TEST_F(SlideLibraryTest, DocumentsOutlastARestartAndARecordingFindsItsCopy)
{
    QFile pdf(QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/slides/review.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    QString userId;
    QString file;
    {
        Participant ann(u"Ann"_s, 1);
        ASSERT_TRUE(ann.join(service.rtmpPort()));
        ASSERT_TRUE(ann.waitFor([&] { return ann.slot(u"content_array"_s).isArray(); }));
        userId = ann.slot(u"account_userid"_s).toString();
        ASSERT_EQ(upload(userId, u"review.pdf"_s, pdf.readAll()), 200);
        ASSERT_TRUE(ann.waitFor([&] { return ann.document(u"review.pdf"_s)[u"Status"].toNumber() == 50; }));
        file = QUrl(ann.document(u"review.pdf"_s)[u"Url"].toString()).fileName();
    }
    // Killed, not stopped: what was converted must already be on disk.
    service.stop();
    ASSERT_TRUE(service.start()) << service.error().toStdString();

    Participant bea(u"Bea"_s, 1);
    ASSERT_TRUE(bea.join(service.rtmpPort()));
    ASSERT_TRUE(bea.waitFor([&] { return bea.document(u"review.pdf"_s)[u"Status"].toNumber() == 50; }));
    EXPECT_EQ(bea.slot(u"account_userid"_s).toString(), userId);
    const QString base = u"http://127.0.0.1:%1/slides/%2/"_s.arg(service.httpPort()).arg(userId);
    EXPECT_EQ(bea.document(u"review.pdf"_s)[u"Url"].toString(), base + file);
    // A replay asks for the copy in its session's folder.
    for (const QString &address : {QString(base + file), QString(base + u"57/"_s + file)}) {
        const auto [status, movie] = get(address);
        ASSERT_EQ(status, 200) << address.toStdString();
        const swf::Document::Result read = swf::Document::parse(movie);
        ASSERT_TRUE(read.document) << read.message.toStdString();
        EXPECT_EQ(read.document->frameCount(), 6);
    }
    // A new upload gets a name of its own, not the one kept from before.
    pdf.seek(0);
    ASSERT_EQ(upload(userId, u"again.pdf"_s, pdf.readAll()), 200);
    ASSERT_TRUE(bea.waitFor([&] { return bea.document(u"again.pdf"_s)[u"Status"].toNumber() == 50; }));
    EXPECT_NE(QUrl(bea.document(u"again.pdf"_s)[u"Url"].toString()).fileName(), file);
}

} // namespace
