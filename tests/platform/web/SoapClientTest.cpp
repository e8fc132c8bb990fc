// The SOAP client against a real service on loopback, over HTTP and HTTPS.

#include "LocalHttpServer.h"

#include "platform/device/QtScheduler.h"
#include "platform/web/SoapClient.h"
#include "platform/web/Tls.h"

#include <QFile>
#include <QSignalSpy>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace web;
using web_test::HttpRequest;
using web_test::HttpResponse;
using web_test::LocalHttpServer;
using web_test::waitUntil;

namespace {

const auto kWsdlPath = u"/ws/api/Mobile.asmx?wsdl"_s;
const auto kEndpointPath = u"/ws/api/Mobile.asmx"_s;

// The text still holds the word ENDPOINT where the service address belongs; callers replace it,
// since the port is known only at run time.
QByteArray fixture()
{
    QFile file(QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/web/service.wsdl"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

QByteArray envelope(const QByteArray &body)
{
    return R"(<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><soap:Body>)" +
        body + "</soap:Body></soap:Envelope>";
}

// The texts of the argument elements of a request, in the order they came.
QStringList argumentsOf(const QByteArray &request)
{
    // Counts element depth: the envelope is 1, the body 2, the operation's element 3 and its
    // arguments 4. For a call with eventKey "ev-1" the list starts with "eventKey=ev-1".
    QXmlStreamReader xml(request);
    QStringList out;
    int depth = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && ++depth == 4) {
            EXPECT_EQ(xml.namespaceUri(), u"http://velmora.example/ws/api/"_s);
            out.append(xml.name() + u'=' + xml.readElementText());
            // readElementText() has already consumed the end tag, so the branch below never sees
            // it and the depth is lowered here.
            --depth;
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    // The loop also ends on a parse error, so this tells a complete document from a broken one.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return out;
}

// The service: its description, and whatever answer the test wants for calls.
class Service
{
public:
    // The handler captures this object, so a Service has to stay where it is for as long as the
    // server may take requests.
    explicit Service(LocalHttpServer &server) : m_server(server)
    {
        server.setHandler([this](const HttpRequest &request) -> HttpResponse {
            if (request.method == "GET" && request.target == kWsdlPath.toUtf8()) {
                // Built for each request rather than in the constructor, because the port and the
                // scheme are settled only when the fixture starts the server.
                const QByteArray endpoint = m_server.url(kEndpointPath).toEncoded();
                return {200, "text/xml; charset=utf-8", fixture().replace("ENDPOINT", endpoint)};
            }
            // As long as a test has set no answer, calls fall through to the 404 below.
            if (request.method == "POST" && request.target == kEndpointPath.toUtf8() && answer)
                return answer(request);
            return {404, "text/html", "<html>Not Found</html>"};
        });
    }

    // Looked up at each call, so a test may replace it between calls.
    std::function<HttpResponse(const HttpRequest &)> answer;

    // Keeps the POST requests only, so fetching the description does not count as a call.
    QList<HttpRequest> calls() const
    {
        QList<HttpRequest> out;
        for (const HttpRequest &request : m_server.requests()) {
            if (request.method == "POST")
                out.append(request);
        }
        return out;
    }

private:
    LocalHttpServer &m_server;
};

// Filled in by the two callbacks of a call; it is done as soon as either has run.
struct Outcome
{
    std::optional<SoapResult> result;
    std::optional<QString> fault;
    bool done() const { return result || fault; }
};

class SoapClientTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }
    // The extra certificate is set through a free function and not on the client, so it is cleared
    // here lest one test's trust carry over into the next.
    void TearDown() override { setExtraTrustedCertificate({}); }

    // Loads a description and waits for whichever signal comes first. Returns whether it loaded;
    // on failure the signal's first argument is kept in lastServiceFailure, which a success leaves
    // untouched.
    bool load(const QUrl &url)
    {
        // Both spies exist before the load starts, so that a signal sent at once is still counted.
        QSignalSpy loaded(&soap, &SoapClient::descriptionLoaded);
        QSignalSpy failed(&soap, &SoapClient::serviceFailed);
        soap.loadDescription(url);
        EXPECT_TRUE(waitUntil([&] { return loaded.size() + failed.size() > 0; }));
        if (!failed.isEmpty())
            lastServiceFailure = failed.front().front().toString();
        return !loaded.isEmpty();
    }

    // Makes one call and runs the event loop until a callback has filled the outcome. If neither
    // comes within the default ten seconds, the check fails and the outcome returned is empty,
    // which is why tests assert on the part they need before reading it.
    Outcome call(const QString &operation, const QStringList &arguments)
    {
        Outcome outcome;
        soap.call(
            operation,
            arguments,
            &context,
            [&outcome](const SoapResult &r) { outcome.result = r; },
            [&outcome](const QString &f) { outcome.fault = f; });
        EXPECT_TRUE(waitUntil([&] { return outcome.done(); }));
        return outcome;
    }

    // Order matters here: service needs the server, and soap needs the scheduler. Destruction runs
    // the other way, so the client goes before everything it was given.
    device::QtScheduler scheduler;
    LocalHttpServer server;
    Service service{server};
    QObject context;
    SoapClient soap{scheduler};
    QString lastServiceFailure;
};

TEST_F(SoapClientTest, LoadsTheDescriptionAndCallsWithTheArgumentsInItsOrder)
{
    const QUrl wsdl = server.url(kWsdlPath);
    EXPECT_FALSE(soap.isReady());
    ASSERT_TRUE(load(wsdl)) << lastServiceFailure.toStdString();
    EXPECT_TRUE(soap.isReady());
    EXPECT_EQ(soap.descriptionUrl(), wsdl);

    // The result is an element written as escaped text, so it is unescaped twice: "&amp;amp;"
    // becomes "&amp;" when the envelope is read, and "&" when the inner element is read.
    service.answer = [](const HttpRequest &) {
        return HttpResponse{200,
                            "text/xml; charset=utf-8",
                            envelope(R"(<ValidateLoginResponse xmlns="http://velmora.example/ws/api/">)"
                                     R"(<ValidateLoginResult>&lt;Login IsLoggedIn="True" Reason="" )"
                                     R"(sn="Anna &amp;amp; Bo" /&gt;</ValidateLoginResult></ValidateLoginResponse>)")};
    };
    // Put in unescaped, this name would close its own element and add a second email element to
    // the request.
    const QString name = u"Anna & Bo </screenName><email>x</email>"_s;
    const Outcome outcome = call(u"ValidateLogin"_s, {u"ev-1"_s, name, u"anna@example.com"_s, u""_s, u"p<w>d"_s});
    ASSERT_TRUE(outcome.result) << outcome.fault.value_or(QString()).toStdString();
    EXPECT_EQ(outcome.result->name, u"Login"_s);
    EXPECT_EQ(outcome.result->attribute(u"IsLoggedIn"_s), u"True"_s);
    EXPECT_EQ(outcome.result->attribute(u"sn"_s), u"Anna & Bo"_s);
    // Reason is present but empty, which reading its value alone could not tell from a missing
    // attribute.
    EXPECT_TRUE(outcome.result->hasAttribute(u"Reason"_s));

    ASSERT_EQ(service.calls().size(), 1);
    const HttpRequest request = service.calls().front(); // calls() is a copy
    // The quotation marks are part of the header's value.
    EXPECT_EQ(request.header("SOAPAction"), "\"http://velmora.example/ws/api/ValidateLogin\"");
    EXPECT_EQ(request.header("Content-Type"), "text/xml; charset=utf-8");
    // The names come from the description, as the call passed only values. The empty attendeeCode
    // still has to be sent as an element, or the receiver could not tell it was given.
    EXPECT_EQ(argumentsOf(request.body),
              QStringList({u"eventKey=ev-1"_s,
                           u"screenName="_s + name,
                           u"email=anna@example.com"_s,
                           u"attendeeCode="_s,
                           u"password=p<w>d"_s}));
}

TEST_F(SoapClientTest, ReportsFaultsAndUnreadableAnswersToTheCaller)
{
    ASSERT_TRUE(load(server.url(kWsdlPath))) << lastServiceFailure.toStdString();
    struct Case
    {
        HttpResponse response;
        QString fault; // a part of the fault text
    };
    // In order: a proper fault, whose "---&gt;" must come back as "--->"; a page that parses as
    // XML but is no envelope; an error status with a plain body, where the status has to appear in
    // the text; and a success with nothing in it.
    const QList<Case> cases = {
        {{500,
          "text/xml",
          envelope("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Server was unable "
                   "to process request. ---&gt; Meeting not found</faultstring></soap:Fault>")},
         u"Server was unable to process request. ---> Meeting not found"_s},
        {{200, "text/html", "<html><body>Welcome</body></html>"}, u"The answer to FindMeeting cannot be read"_s},
        {{500, "text/html", "Runtime Error"}, u"500"_s},
        {{200, "text/xml", ""}, u"The answer is empty"_s},
    };
    for (const Case &c : cases) {
        // Capturing the case by reference is fine because call() returns before the loop moves on.
        service.answer = [&c](const HttpRequest &) { return c.response; };
        const Outcome outcome = call(u"FindMeeting"_s, {u"ev-1"_s});
        ASSERT_TRUE(outcome.fault) << c.fault.toStdString();
        EXPECT_TRUE(outcome.fault->contains(c.fault)) << outcome.fault->toStdString();
    }
}

TEST_F(SoapClientTest, ACallToAStalledServiceFailsInBoundedTime)
{
    ASSERT_TRUE(load(server.url(kWsdlPath))) << lastServiceFailure.toStdString();
    // Set after the description has loaded, so the short limit applies to the call alone.
    soap.setTimeout(300);
    service.answer = [](const HttpRequest &) { return web_test::stalled(); };
    const Outcome outcome = call(u"FindMeeting"_s, {u"ev-1"_s});
    ASSERT_TRUE(outcome.fault);
    // The fault has to arrive while call() is still waiting, so the client's own limit must end
    // the call.
    EXPECT_TRUE(outcome.fault->contains(u"did not answer"_s)) << outcome.fault->toStdString();
}

TEST_F(SoapClientTest, CallsThatCannotGoOutFailWithoutARequest)
{
    // No description has been loaded yet, and the refusal still has to reach the fault callback
    // rather than be dropped.
    Outcome early = call(u"FindMeeting"_s, {u"ev-1"_s});
    ASSERT_TRUE(early.fault);
    EXPECT_TRUE(early.fault->contains(u"before the service description has loaded"_s));

    ASSERT_TRUE(load(server.url(kWsdlPath))) << lastServiceFailure.toStdString();
    // An operation the description lacks, too few arguments, too many, and a control character
    // (U+0007) that XML 1.0 cannot carry even when escaped.
    const QList<std::pair<QString, QStringList>> calls = {
        {u"DeleteMeeting"_s, {u"ev-1"_s}},
        {u"FindMeeting"_s, {}},
        {u"FindMeeting"_s, {u"ev-1"_s, u"extra"_s}},
        {u"FindMeeting"_s, {u"bell\u0007"_s}},
    };
    for (const auto &[operation, arguments] : calls) {
        const Outcome outcome = call(operation, arguments);
        EXPECT_TRUE(outcome.fault) << operation.toStdString();
    }
    // Covers the early call as well, since the server has recorded requests from the start of the
    // test.
    EXPECT_TRUE(service.calls().isEmpty());
}

TEST_F(SoapClientTest, ServiceFailuresSayWhatWentWrong)
{
    LocalHttpServer closed;
    ASSERT_TRUE(closed.start());
    // Taken while the server still listens, because a closed server reports port 0. Closing it
    // then leaves an address where nobody answers.
    const QUrl unreachable = closed.url(kWsdlPath);
    closed.close();

    // The /html page is well-formed XML with the wrong root, while /garbage is labelled as XML but
    // does not parse, so the two fail at different steps.
    LocalHttpServer other([](const HttpRequest &request) -> HttpResponse {
        if (request.target == "/html")
            return {200, "text/html", "<html><body>Maintenance</body></html>"};
        if (request.target == "/garbage")
            return {200, "text/xml", "\x01\x02 not xml at all"};
        return {404, "text/html", "<html>Not Found</html>"};
    });
    ASSERT_TRUE(other.start());

    const QList<std::pair<QUrl, QString>> cases = {
        {unreachable, u"Could not reach 127.0.0.1"_s},
        {other.url(u"/missing?wsdl"_s), u"404"_s},
        {other.url(u"/html"_s), u"not a WSDL service description"_s},
        {other.url(u"/garbage"_s), u"not well-formed XML"_s},
        {QUrl(u"file:///etc/passwd"_s), u"Only http and https"_s},
    };
    for (const auto &[url, reason] : cases) {
        // load() writes this only on failure, so an old message could otherwise pass for the new
        // one.
        lastServiceFailure.clear();
        EXPECT_FALSE(load(url)) << url.toString().toStdString();
        EXPECT_FALSE(soap.isReady());
        // The address asked for is reported even though loading it failed.
        EXPECT_EQ(soap.descriptionUrl(), url);
        EXPECT_TRUE(lastServiceFailure.contains(reason)) << lastServiceFailure.toStdString();
    }
}

TEST_F(SoapClientTest, ALaterLoadReplacesOneStillRunning)
{
    LocalHttpServer slow([](const HttpRequest &) { return web_test::stalled(); });
    ASSERT_TRUE(slow.start());
    // The spies are set up here and not through load(), which would wait for the first
    // description, and that one never comes.
    QSignalSpy loaded(&soap, &SoapClient::descriptionLoaded);
    QSignalSpy failed(&soap, &SoapClient::serviceFailed);
    soap.loadDescription(slow.url(kWsdlPath));
    // Makes sure the first load is really under way, with its request at the server, before the
    // second one starts.
    ASSERT_TRUE(waitUntil([&] { return !slow.requests().isEmpty(); }));
    soap.loadDescription(server.url(kWsdlPath));
    ASSERT_TRUE(waitUntil([&] { return !loaded.isEmpty(); }));
    EXPECT_EQ(soap.descriptionUrl(), server.url(kWsdlPath));
    EXPECT_TRUE(soap.isReady());
    // The load that was replaced must end silently, without a failure signal.
    EXPECT_TRUE(failed.isEmpty());
}

class SoapClientTlsTest : public SoapClientTest
{
protected:
    // Replaces the base SetUp() without calling it, because that would already have started the
    // server without TLS.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        identity = web_test::makeSelfSignedIdentity(dir);
        ASSERT_TRUE(identity);
        ASSERT_TRUE(server.startTls(identity->certificate, identity->key));
    }

    // Holds cert.pem and key.pem, which the tests read later, so the directory has to last as long
    // as the fixture.
    QTemporaryDir dir;
    std::optional<web_test::TlsIdentity> identity;
};

TEST_F(SoapClientTlsTest, RefusesAnUntrustedCertificateAndTrustsTheExtraOne)
{
    // Nothing trusts the self-signed certificate yet, so the load must fail on the connection
    // itself.
    EXPECT_FALSE(load(server.url(kWsdlPath)));
    EXPECT_TRUE(lastServiceFailure.contains(u"The secure connection to 127.0.0.1 failed"_s))
        << lastServiceFailure.toStdString();

    QString error;
    // key.pem exists and can be read but contains no certificate; missing.pem below does not exist
    // at all. Both have to be refused.
    EXPECT_FALSE(setExtraTrustedCertificate(dir.filePath(u"key.pem"_s), &error));
    EXPECT_TRUE(error.contains(u"holds no certificate"_s)) << error.toStdString();
    EXPECT_FALSE(setExtraTrustedCertificate(dir.filePath(u"missing.pem"_s), &error));

    ASSERT_TRUE(setExtraTrustedCertificate(identity->certificatePath, &error)) << error.toStdString();
    // The same client is used again, so the earlier refusal must not keep it from connecting once
    // the certificate is trusted.
    ASSERT_TRUE(load(server.url(kWsdlPath))) << lastServiceFailure.toStdString();
    EXPECT_EQ(soap.description().endpoint.scheme(), u"https"_s);
    // These elements carry no namespace, unlike those in the plain HTTP test, and the result must
    // be found all the same.
    service.answer = [](const HttpRequest &) {
        return HttpResponse{200,
                            "text/xml",
                            envelope("<FindMeetingResponse><FindMeetingResult>&lt;Meeting IsActive=\"True\"/&gt;"
                                     "</FindMeetingResult></FindMeetingResponse>")};
    };
    const Outcome outcome = call(u"FindMeeting"_s, {u"ev-1"_s});
    ASSERT_TRUE(outcome.result) << outcome.fault.value_or(QString()).toStdString();
    EXPECT_EQ(outcome.result->attribute(u"IsActive"_s), u"True"_s);
}

TEST_F(SoapClientTlsTest, RefusesADescriptionThatSendsCallsUnencrypted)
{
    ASSERT_TRUE(setExtraTrustedCertificate(identity->certificatePath));
    // Takes the place of the handler that Service installed. The description itself arrives over
    // TLS but names a plain http endpoint, and it has to be refused on loading, before any call
    // could send its arguments in the clear.
    server.setHandler([](const HttpRequest &) {
        return HttpResponse{200, "text/xml", fixture().replace("ENDPOINT", "http://127.0.0.1:9/ws/api/Mobile.asmx")};
    });
    EXPECT_FALSE(load(server.url(kWsdlPath)));
    EXPECT_TRUE(lastServiceFailure.contains(u"unencrypted"_s)) << lastServiceFailure.toStdString();
}

} // namespace
