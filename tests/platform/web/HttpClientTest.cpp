// The HTTP client against a real server on loopback.

#include "LocalHttpServer.h"

#include "platform/device/QtScheduler.h"
#include "platform/web/HttpClient.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace web;
using web_test::HttpRequest;
using web_test::HttpResponse;
using web_test::LocalHttpServer;
using web_test::waitUntil;

namespace {

// gtest builds a new fixture for each test, so limits, handlers and recorded requests do not carry
// over from one test to the next.
class HttpClientTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test talks to a server that
    // did not start.
    void SetUp() override { ASSERT_TRUE(server.start()); }

    // Runs `start` and waits for the one answer it gives.
    std::optional<HttpReply> fetch(const std::function<Transfer(HttpDoneHandler)> &start)
    {
        std::optional<HttpReply> reply;
        // The Transfer that start returns is dropped at once, so the tests rely on a request going
        // on without it.
        start([&reply](const HttpReply &r) { reply = r; });
        // Without an answer this records a failure and the result stays empty, so callers assert
        // on the reply before they read it.
        EXPECT_TRUE(waitUntil([&] { return reply.has_value(); }));
        return reply;
    }

    // Declared before http, which is built on it; members are destroyed in reverse, so the client
    // goes first.
    device::QtScheduler scheduler;
    LocalHttpServer server;
    QObject context;
    HttpClient http{scheduler};
};

TEST_F(HttpClientTest, GetsADocumentAndReportsHttpErrorsWithTheirBody)
{
    server.setHandler([](const HttpRequest &request) {
        if (request.target == "/streams/e1/7/commands.xml")
            return HttpResponse{200, "text/xml", "<recordedCommands/>"};
        return HttpResponse{404, "text/html", "<html>missing</html>"};
    });
    auto reply =
        fetch([&](auto done) { return http.get(server.url(u"/streams/e1/7/commands.xml"_s), &context, done); });
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->ok()) << reply->error.toStdString();
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, "<recordedCommands/>");
    EXPECT_EQ(reply->contentType, "text/xml");

    // The handler knows only commands.xml, so this gets the 404. Status and body must still come
    // through, though ok() is false.
    reply =
        fetch([&](auto done) { return http.get(server.url(u"/streams/e1/7/CustomCommands.xml"_s), &context, done); });
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->ok());
    EXPECT_EQ(reply->status, 404);
    EXPECT_EQ(reply->body, "<html>missing</html>");
    EXPECT_TRUE(reply->error.contains(u"404"_s)) << reply->error.toStdString();
}

TEST_F(HttpClientTest, RefusesAnswersOverTheSizeCap)
{
    http.setLimits({.maxReplyBytes = 1000, .idleTimeoutMs = 10'000});
    // One byte over the cap, the smallest answer that must be refused. The body is then expected
    // empty, not cut to 1000 bytes.
    server.setHandler([](const HttpRequest &) { return HttpResponse{200, "text/xml", QByteArray(1001, 'x')}; });
    const auto reply = fetch([&](auto done) { return http.get(server.url(u"/big"_s), &context, done); });
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->ok());
    EXPECT_TRUE(reply->body.isEmpty());
    EXPECT_TRUE(reply->error.contains(u"larger than 1000 bytes"_s)) << reply->error.toStdString();
}

TEST_F(HttpClientTest, GivesUpOnAStalledServer)
{
    // Short enough for a quick test, and the source of the 0.3 seconds in the expected message.
    http.setLimits({.maxReplyBytes = 1000, .idleTimeoutMs = 300});
    server.setHandler([](const HttpRequest &) { return web_test::stalled(); });
    const auto reply = fetch([&](auto done) { return http.get(server.url(u"/slow"_s), &context, done); });
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->ok());
    EXPECT_TRUE(reply->error.contains(u"did not answer within 0.3 seconds"_s)) << reply->error.toStdString();
    // A single request shows that the client did not try again after the timeout.
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(HttpClientTest, FetchesOnlyHttpAndHttpsAddresses)
{
    // Four other schemes, an address with no scheme, and one with the right scheme but no host,
    // which a check of the scheme alone would let through.
    for (const QString &address : {u"file:///etc/passwd"_s,
                                   u"ftp://127.0.0.1/x"_s,
                                   u"javascript:alert(1)"_s,
                                   u"data:text/xml,<a/>"_s,
                                   u"/relative/path"_s,
                                   u"http:///no-host"_s}) {
        std::optional<HttpReply> reply;
        bool returned = false;
        bool answeredInside = false; // an answer from inside get() would surprise its caller
        http.get(QUrl(address), &context, [&](const HttpReply &r) {
            // returned is still false while get() runs, so a handler called from inside it would
            // set this to true. The refusal has to come later, from the event loop.
            answeredInside = !returned;
            reply = r;
        });
        returned = true;
        ASSERT_TRUE(waitUntil([&] { return reply.has_value(); })) << address.toStdString();
        EXPECT_FALSE(answeredInside);
        EXPECT_FALSE(reply->ok());
        EXPECT_TRUE(reply->error.contains(u"Only http and https"_s)) << address.toStdString();
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(HttpClientTest, UnreachableHostFails)
{
    LocalHttpServer closed;
    ASSERT_TRUE(closed.start());
    // Closing a server that has just been listening leaves an address where a connection should be
    // refused. The URL is taken while it still listens.
    const QUrl gone = closed.url(u"/x"_s);
    closed.close();
    const auto reply = fetch([&](auto done) { return http.get(gone, &context, done); });
    ASSERT_TRUE(reply);
    // No HTTP answer came at all, so there is no status to report, unlike the 404 case.
    EXPECT_EQ(reply->status, 0);
    EXPECT_TRUE(reply->error.contains(u"Could not reach 127.0.0.1"_s)) << reply->error.toStdString();
}

TEST_F(HttpClientTest, NoHandlerRunsOnceTheContextHasGoneOrTheTransferIsCancelled)
{
    server.setHandler([](const HttpRequest &) { return HttpResponse{200, "text/xml", "<a/>"}; });
    int calls = 0;
    {
        // Destroyed at the end of this block, before the test waits on the event loop, so the
        // answer to /a finds its context gone.
        QObject shortLived;
        http.get(server.url(u"/a"_s), &shortLived, [&calls](const HttpReply &) { ++calls; });
    }
    Transfer cancelled = http.get(server.url(u"/b"_s), &context, [&calls](const HttpReply &) { ++calls; });
    // The state must be right at once, before and after cancel(), without the event loop running
    // in between.
    EXPECT_TRUE(cancelled.isRunning());
    cancelled.cancel();
    EXPECT_FALSE(cancelled.isRunning());
    // A third request, answered, shows that the loop has run long enough for the others.
    const auto reply = fetch([&](auto done) { return http.get(server.url(u"/c"_s), &context, done); });
    ASSERT_TRUE(reply && reply->ok());
    // fetch passes a handler of its own, so the answer to /c does not count here.
    EXPECT_EQ(calls, 0);
}

// The parts of a multipart/form-data body: their headers and their content.
struct FormPart
{
    QByteArray headers;
    QByteArray content;
};

// Cuts the body at the boundary named in the Content-Type header. A malformed body fails the test
// and ends the loop, and the parts found so far are returned.
QList<FormPart> formParts(const HttpRequest &request)
{
    const QByteArray type = request.header("Content-Type");
    const qsizetype at = type.indexOf("boundary=");
    EXPECT_TRUE(type.startsWith("multipart/form-data") && at > 0) << type.toStdString();
    QByteArray boundary = type.mid(at + 9);
    // The boundary may be quoted in the header, but the quotes are not part of the delimiter in
    // the body.
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "--" + boundary;
    QList<FormPart> parts;
    qsizetype pos = request.body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        // Two dashes after a delimiter mark the last one.
        if (request.body.mid(pos, 2) == "--")
            break;
        pos += 2; // CRLF
        const qsizetype headEnd = request.body.indexOf("\r\n\r\n", pos);
        // The CRLF before a delimiter belongs to the delimiter, so it is searched for together
        // with it and stays out of the content.
        const qsizetype next = request.body.indexOf(QByteArray("\r\n" + delimiter), headEnd);
        if (headEnd < 0 || next < 0) {
            ADD_FAILURE() << "malformed multipart body";
            break;
        }
        parts.append({request.body.mid(pos, headEnd - pos), request.body.mid(headEnd + 4, next - headEnd - 4)});
        // Steps over that CRLF, so pos stands on the dashes again, as the first search left it.
        pos = next + 2;
    }
    return parts;
}

TEST_F(HttpClientTest, UploadsAFileAsAFormPartByteForByteWithProgress)
{
    QTemporaryDir dir;
    // Every byte value, CR LF pairs and something that looks like a boundary, and enough to come in pieces.
    QByteArray content;
    for (int i = 0; i < 256; ++i)
        content.append(char(i));
    content += "\r\n--boundary\r\n\r\n";
    QByteArray noise(600'000, Qt::Uninitialized);
    // A fixed seed gives the same noise on every run. fillRange counts 32-bit words, so the
    // 600,000 bytes are 150,000 of them.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    content += noise;
    // The quotes would end the filename value early if sent as they are; the header is expected to
    // carry them as %22.
    const QString path = dir.filePath(u"Quarterly \"review\".pdf"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Closing writes out what is still buffered, so the upload finds the whole file on disk.
    file.close();

    server.setHandler([](const HttpRequest &) { return HttpResponse{200, "text/plain", "stored"}; });
    QList<std::pair<qint64, qint64>> progress;
    const auto reply = fetch([&](auto done) {
        return http.upload(
            server.url(u"/AccountManager/FileUploadHandler.ashx?UserID=42"_s),
            path,
            u"Filedata"_s,
            &context,
            [&progress](qint64 sent, qint64 total) {
                progress.append({sent, total});
            },
            done);
    });
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->ok()) << reply->error.toStdString();
    EXPECT_EQ(reply->body, "stored");

    ASSERT_EQ(server.requests().size(), 1);
    const HttpRequest &request = server.requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/AccountManager/FileUploadHandler.ashx?UserID=42");
    const QList<FormPart> parts = formParts(request);
    ASSERT_EQ(parts.size(), 1);
    EXPECT_TRUE(parts[0].headers.contains(R"(form-data; name="Filedata"; filename="Quarterly %22review%22.pdf")"))
        << parts[0].headers.toStdString();
    EXPECT_TRUE(parts[0].headers.contains("Content-Type: application/pdf")) << parts[0].headers.toStdString();
    // Compared inside EXPECT_TRUE, so a mismatch prints the short message and not both arrays of
    // some 600 KB.
    EXPECT_TRUE(parts[0].content == content) << "the file arrived changed";

    ASSERT_FALSE(progress.isEmpty());
    // Progress counts the whole multipart body, part headers and boundaries included, so the last
    // report matches the body size and not the file size. Reports may repeat a value but must not
    // go back.
    EXPECT_EQ(progress.back().first, request.body.size());
    EXPECT_EQ(progress.back().second, request.body.size());
    for (qsizetype i = 1; i < progress.size(); ++i)
        EXPECT_LE(progress[i - 1].first, progress[i].first);
}

TEST_F(HttpClientTest, UploadOfAMissingFileFailsWithoutARequest)
{
    const auto reply = fetch([&](auto done) {
        // The empty braces stand for the progress handler, which may be left out.
        return http.upload(server.url(u"/upload"_s), u"/nonexistent/slides.pdf"_s, u"Filedata"_s, &context, {}, done);
    });
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->error.contains(u"Cannot read /nonexistent/slides.pdf"_s)) << reply->error.toStdString();
    // The missing file is reported through the same done handler, but nothing may reach the
    // server, not even an empty form.
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
