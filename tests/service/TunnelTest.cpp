// The RTMP tunnel over HTTP as a client drives it: open, send and idle
// polls that carry the session, close, and sessions that stop polling.

#include "RtmpTestPeer.h"
#include "ServiceProcess.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::RtmpTestPeer;
using testing_support::ServiceProcess;
using testing_support::waitFor;

namespace {

class TunnelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both tests run with this expiry. One waits for it to pass, while the other keeps its
        // session alive by polling.
        ASSERT_TRUE(service.start({u"--tunnel-expiry"_s, u"1000"_s})) << service.error().toStdString();
    }

    struct Reply
    {
        int status = 0;
        QByteArray body;
    };

    // One request at a time, as the tunnel's clients make them.
    Reply post(const QString &path, const QByteArray &body = QByteArray(1, '\0'))
    {
        QNetworkRequest request(QUrl(u"http://127.0.0.1:%1%2"_s.arg(service.httpPort()).arg(path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-fcs"_ba);
        // The request only starts here, and waiting for its end before returning keeps two
        // requests from overlapping.
        QNetworkReply *reply = network.post(request, body);
        EXPECT_TRUE(waitFor([reply] { return reply->isFinished(); }));
        Reply r{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
        // The content type is required of successful replies only; a 404 or 503 may carry another.
        EXPECT_TRUE(r.status != 200 || reply->header(QNetworkRequest::ContentTypeHeader) == u"application/x-fcs"_s);
        // The caller of post owns the reply, so it is deleted here, after status and body have
        // been copied out.
        delete reply;
        return r;
    }

    // The reply's body is the session's id with a line feed after it. The line feed is trimmed
    // because the id becomes part of the paths that follow.
    QString open()
    {
        const Reply r = post(u"/open/1"_s);
        EXPECT_EQ(r.status, 200);
        EXPECT_TRUE(r.body.endsWith('\n'));
        return QString::fromLatin1(r.body.trimmed());
    }

    ServiceProcess service;
    QNetworkAccessManager network;
};

TEST_F(TunnelTest, CarriesAnRtmpSessionUntilTheClientCloses)
{
    EXPECT_EQ(post(u"/fcs/ident2"_s).status, 404); // optional, and clients carry on
    const QString id = open();
    ASSERT_FALSE(id.isEmpty());

    // The peer's bytes go out in send requests; every reply brings the server's.
    QByteArray outgoing;
    // This peer has no socket. What it sends is gathered in outgoing, and what it receives is
    // handed to it by pump.
    RtmpTestPeer peer;
    peer.attach([&](const QByteArray &bytes) { outgoing += bytes; });
    // Send, idle and close requests share this one running number.
    int counter = 0;
    const auto pump = [&] {
        // Emptying outgoing while taking its bytes keeps them from being sent twice. What the peer
        // writes while it handles a reply goes out with the next round.
        const QByteArray bytes = std::exchange(outgoing, {});
        const Reply r = bytes.isEmpty() ? post(u"/idle/%1/%2"_s.arg(id).arg(counter++))
                                        : post(u"/send/%1/%2"_s.arg(id).arg(counter++), bytes);
        ASSERT_EQ(r.status, 200);
        ASSERT_FALSE(r.body.isEmpty()); // the poll interval comes first
        // A body of one byte is the poll interval alone, with nothing for the peer.
        if (r.body.size() > 1)
            peer.receive(r.body.mid(1));
    };
    // The command itself is in AMF0, while objectEncoding 3 asks for AMF3 afterwards. Its
    // transaction number 1 is the one awaitResult looks for.
    peer.send(rtmp::encodeCommand({u"connect"_s,
                                   1,
                                   amf::Value::object({{u"app"_s, u"VelmoraV1/demo/1"_s}, {u"objectEncoding"_s, 3.0}}),
                                   RtmpTestPeer::identity(u"Tia"_s)},
                                  rtmp::ValueEncoding::Amf0));
    std::optional<rtmp::Command> connected;
    // Bytes reach the peer only through pump, so waiting inside awaitResult would gain nothing;
    // hence its timeout of 0 and up to 50 rounds.
    for (int i = 0; i < 50 && !connected; ++i) {
        pump();
        connected = peer.awaitResult(1, 0);
    }
    ASSERT_TRUE(connected);
    EXPECT_EQ(connected->arguments.at(0)[u"code"].toString(), u"NetConnection.Connect.Success"_s);

    const Reply closed = post(u"/close/%1/%2"_s.arg(id).arg(counter++));
    EXPECT_EQ(closed.status, 200);
    EXPECT_EQ(closed.body, QByteArray(1, '\0'));
    EXPECT_EQ(post(u"/idle/%1/%2"_s.arg(id).arg(counter++)).status, 404);
    // The log comes from another process and may arrive later than the HTTP reply, so it is waited
    // for.
    EXPECT_TRUE(waitFor([&] { return service.log().contains(u"tunnel %1\" closed"_s.arg(id)); }));
}

TEST_F(TunnelTest, SessionsThatStopPollingExpireAndUnknownOnesAreNotFound)
{
    const QString id = open();
    EXPECT_EQ(post(u"/idle/%1/0"_s.arg(id)).status, 200);
    EXPECT_EQ(post(u"/idle/nosuchsession/0"_s).status, 404);
    // No request may be made for this session while waiting, as the test is about a client that
    // has gone quiet. Once the log tells of the expiry, the id is as unknown as an invented one.
    EXPECT_TRUE(waitFor([&] { return service.log().contains(u"%1\" expired"_s.arg(id)); }));
    EXPECT_EQ(post(u"/send/%1/1"_s.arg(id), "x"_ba).status, 404);

    // After this command the service turns new sessions away with 503, not with the 404 of an
    // unknown session.
    ASSERT_TRUE(service.control(u"refuse"_s));
    EXPECT_EQ(post(u"/open/1"_s).status, 503);
}

} // namespace
