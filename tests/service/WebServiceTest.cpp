// The mobile web service as a client sees it: the description over HTTPS
// with the certificate made at start, and envelopes built from what the
// description says.

#include "ServiceProcess.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;
using testing_support::ServiceProcess;
using testing_support::waitFor;

namespace {

// WSDL has an operation element of its own besides the SOAP binding's, so readDescription compares
// this namespace as well as the name. Envelopes use a different namespace, written out in invoke.
constexpr auto kSoap = u"http://schemas.xmlsoap.org/wsdl/soap/";
constexpr auto kSchema = u"http://www.w3.org/2001/XMLSchema";

// What a client needs from the description.
struct Description
{
    QString targetNamespace;
    QUrl endpoint;
    std::map<QString, QStringList> arguments; // operation → argument names in order
    // Maps an operation to its whole soapAction, which invoke sends back unchanged as a header.
    std::map<QString, QString> actions;
};

// Reads the WSDL in one pass. Schema elements nest, so depth decides whether one names an
// operation or one of its arguments.
Description readDescription(const QByteArray &wsdl)
{
    Description d;
    QXmlStreamReader xml(wsdl);
    QString element; // the schema element being read
    int depth = 0, elementDepth = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            // Closing an argument keeps the depth at or above elementDepth, so the operation stays
            // current; closing the operation's own element drops below it. With the operation at
            // depth 4 and an argument at 7, the closing tags give 6 and 3, and only 3 clears the
            // name.
            if (--depth < elementDepth)
                element.clear();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        const auto attr = xml.attributes();
        if (xml.name() == u"definitions")
            d.targetNamespace = attr.value(u"targetNamespace"_s).toString();
        else if (xml.namespaceUri() == kSoap && xml.name() == u"address")
            d.endpoint = QUrl(attr.value(u"location"_s).toString());
        else if (xml.namespaceUri() == kSoap && xml.name() == u"operation") {
            const QString action = attr.value(u"soapAction"_s).toString();
            // The key is the text after the last slash. Without a slash lastIndexOf gives -1, so
            // mid(0) keeps the whole action.
            d.actions[action.mid(action.lastIndexOf(u'/') + 1)] = action;
        } else if (xml.namespaceUri() == kSchema && xml.name() == u"element") {
            // The outermost schema element gives the operation its name and is not an argument
            // itself. An operation gets an entry in arguments only once a nested element is met,
            // so one without arguments would be absent from the map.
            if (element.isEmpty()) {
                element = attr.value(u"name"_s).toString();
                elementDepth = depth;
            } else if (!element.endsWith(u"Response")) {
                // Document order is kept, because invoke pairs values with these names by
                // position.
                d.arguments[element].append(attr.value(u"name"_s).toString());
            }
        }
    }
    // A parse error also ends the loop above, so an empty or broken description shows up here and
    // not as an endless read.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return d;
}

// Each test gets its own fixture, hence a newly started service, so a mode set through control in
// one test does not carry over to the next.
class WebServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The value reads as key, title and optional password, parted by colons. The second
        // meeting's title holds XML markup characters and its password a colon and quotes, so both
        // escaping and the splitting are put to the test.
        ASSERT_TRUE(service.start(
            {u"--meeting"_s, u"demo:Demo meeting"_s, u"--meeting"_s, u"board:Board <&> meeting:s3cret:\"pw\""_s}))
            << service.error().toStdString();
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // This replaces the list of authorities, so requests carrying this configuration accept
        // the service's own certificate and none of the system's roots.
        tls.setCaCertificates({service.certificate()});
        trusted = tls;
        base = QUrl(u"https://127.0.0.1:%1/ws/api/Mobile.asmx"_s.arg(service.httpsPort()));
    }

    // Holds copies of what a test needs, since the reply is deleted before fetch returns. The
    // status stays 0 when no HTTP answer came, as after a failed handshake.
    struct Response
    {
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        int status = 0;
        QByteArray body;
    };

    // Sends a POST when a body is given, otherwise a GET, and waits up to ten seconds. A timeout
    // is recorded as a failure but does not stop the test, so the caller still gets a Response.
    Response fetch(const QNetworkRequest &request, const QByteArray *post = nullptr)
    {
        QNetworkReply *reply = post ? network.post(request, *post) : network.get(request);
        EXPECT_TRUE(waitFor([reply] { return reply->isFinished(); }, 10'000));
        Response r{
            reply->error(), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
        delete reply;
        return r;
    }

    Description description()
    {
        QUrl url = base;
        url.setQuery(u"wsdl"_s);
        QNetworkRequest request(url);
        request.setSslConfiguration(trusted);
        const Response r = fetch(request);
        EXPECT_EQ(r.error, QNetworkReply::NoError);
        return readDescription(r.body);
    }

    // Calls an operation the way a client does: names, namespace and address from the description.
    std::map<QString, QString> invoke(const Description &d, const QString &operation, const QStringList &values)
    {
        QByteArray envelope;
        QXmlStreamWriter xml(&envelope);
        const QString soapNs = u"http://schemas.xmlsoap.org/soap/envelope/"_s;
        xml.writeNamespace(soapNs, u"soap"_s);
        xml.writeStartElement(soapNs, u"Envelope"_s);
        xml.writeStartElement(soapNs, u"Body"_s);
        xml.writeStartElement(d.targetNamespace, operation);
        // at() throws for an operation the description did not list, so a missing one fails the
        // test instead of sending an empty call.
        const QStringList names = d.arguments.at(operation);
        EXPECT_EQ(names.size(), values.size());
        // Stopping at the shorter list keeps a wrong count, already reported above, from indexing
        // past the end.
        for (int i = 0; i < names.size() && i < values.size(); ++i)
            xml.writeTextElement(d.targetNamespace, names[i], values[i]);
        // Closes the operation, Body and Envelope, which are all still open.
        xml.writeEndDocument();

        QNetworkRequest request(d.endpoint);
        request.setSslConfiguration(trusted);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "text/xml; charset=utf-8"_ba);
        // SOAP 1.1 puts the action in quotes inside the header.
        request.setRawHeader("SOAPAction", '"' + d.actions.at(operation).toUtf8() + '"');
        const Response r = fetch(request, &envelope);
        EXPECT_EQ(r.status, 200) << r.body.toStdString();

        // The reply: the one element inside <operation>Result, its attributes.
        std::map<QString, QString> attributes;
        QXmlStreamReader reader(r.body);
        bool inResult = false;
        // readNextStartElement also returns false at an end tag, so the second condition carries
        // the search on past closed elements until the document ends or breaks.
        while (reader.readNextStartElement() || !reader.atEnd()) {
            if (!reader.isStartElement())
                continue;
            if (inResult) {
                for (const auto &a : reader.attributes())
                    attributes[a.name().toString()] = a.value().toString();
                break;
            }
            // Set on the Result element, so the next start tag is the one whose attributes are
            // taken. If there is no such element, the map comes back empty.
            inResult = reader.name() == QString(operation + u"Result"_s);
        }
        return attributes;
    }

    // Declared before the network manager and so destroyed after it: the client side goes away
    // first.
    ServiceProcess service;
    QNetworkAccessManager network;
    QSslConfiguration trusted;
    QUrl base;
};

TEST_F(WebServiceTest, DescriptionNamesTheOperationsTheirArgumentsAndTheSecureEndpoint)
{
    const Description d = description();
    EXPECT_FALSE(d.targetNamespace.isEmpty());
    // The request carried a query, but the advertised endpoint must be the bare address.
    EXPECT_EQ(d.endpoint, base);
    ASSERT_EQ(d.arguments.size(), 2u);
    EXPECT_EQ(d.arguments.at(u"FindMeeting"_s).size(), 1);
    EXPECT_EQ(d.arguments.at(u"ValidateLogin"_s).size(), 5);

    // Fetched over plain HTTP, the description names the plain endpoint.
    const Response plain =
        fetch(QNetworkRequest(QUrl(u"http://127.0.0.1:%1/ws/api/Mobile.asmx?WSDL"_s.arg(service.httpPort()))));
    EXPECT_EQ(readDescription(plain.body).endpoint,
              QUrl(u"http://127.0.0.1:%1/ws/api/Mobile.asmx"_s.arg(service.httpPort())));
}

TEST_F(WebServiceTest, FindMeetingTellsActiveAndUnknownMeetingsApart)
{
    const Description d = description();
    // Left non-const because operator[] inserts an empty string for a missing attribute; the
    // comparison then fails with a readable message.
    auto found = invoke(d, u"FindMeeting"_s, {u"demo"_s});
    EXPECT_EQ(found[u"IsActive"_s], u"True"_s);
    EXPECT_EQ(found[u"requiresPassword"_s], u"False"_s);
    EXPECT_EQ(found[u"title"_s], u"Demo meeting"_s);

    auto locked = invoke(d, u"FindMeeting"_s, {u"board"_s});
    EXPECT_EQ(locked[u"requiresPassword"_s], u"True"_s);
    EXPECT_EQ(locked[u"title"_s], u"Board <&> meeting"_s);

    auto unknown = invoke(d, u"FindMeeting"_s, {u"nope"_s});
    EXPECT_EQ(unknown[u"IsActive"_s], u"False"_s);
    EXPECT_FALSE(unknown[u"Reason"_s].isEmpty());
}

TEST_F(WebServiceTest, ValidateLoginChecksThePasswordAndNamesTheMediaServer)
{
    const Description d = description();
    // The empty braces make an empty fourth argument, which is still sent so that the password
    // stays in fifth place.
    auto refused = invoke(d, u"ValidateLogin"_s, {u"board"_s, u"Ann"_s, u"ann@example.org"_s, {}, u"wrong"_s});
    EXPECT_EQ(refused[u"IsLoggedIn"_s], u"False"_s);
    EXPECT_FALSE(refused[u"Reason"_s].isEmpty());
    // count() is used because operator[] would itself add the entry.
    EXPECT_EQ(refused.count(u"srv"_s), 0u);

    auto accepted =
        invoke(d, u"ValidateLogin"_s, {u"board"_s, u"Ann 100%"_s, u"ann@example.org"_s, {}, u"s3cret:\"pw\""_s});
    EXPECT_EQ(accepted[u"IsLoggedIn"_s], u"True"_s);
    EXPECT_EQ(accepted[u"eventKey"_s], u"board"_s);
    EXPECT_EQ(accepted[u"srv"_s], u"127.0.0.1:%1"_s.arg(service.rtmpPort()));
    // This is the plain HTTP port, although the login itself went over HTTPS.
    EXPECT_EQ(accepted[u"websrv"_s], u"127.0.0.1:%1"_s.arg(service.httpPort()));
    EXPECT_EQ(accepted[u"vf"_s], u"1"_s);
    EXPECT_FALSE(accepted[u"presentationSessionID"_s].isEmpty());
    EXPECT_EQ(accepted[u"em"_s], u"ann@example.org"_s);
    // The client unescapes the name it gets back.
    EXPECT_EQ(accepted[u"screenName"_s], u"Ann 100%25"_s);
    EXPECT_GT(accepted[u"pl_al"_s].toInt(), 0);
    EXPECT_FALSE(service.log().contains(u"s3cret"_s));
}

TEST_F(WebServiceTest, ClientThatDoesNotTrustTheCertificateFails)
{
    QUrl url = base;
    url.setQuery(u"wsdl"_s);
    const Response r = fetch(QNetworkRequest(url)); // the system's roots only
    // No configuration is set on this request, so the self-signed certificate leads to no known
    // root and the handshake ends before any HTTP is exchanged.
    EXPECT_EQ(r.error, QNetworkReply::SslHandshakeFailedError);
    EXPECT_TRUE(r.body.isEmpty());

    // What was written is the certificate alone; the key never leaves the service.
    QFile written(service.certificatePath());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray pem = written.readAll();
    EXPECT_TRUE(pem.startsWith("-----BEGIN CERTIFICATE-----"));
    EXPECT_FALSE(pem.contains("PRIVATE KEY"));
    EXPECT_TRUE(service.certificate().isSelfSigned());
}

TEST_F(WebServiceTest, BadEnvelopesGetFaultsAndMisbehaviourIsObeyed)
{
    QNetworkRequest request(base);
    request.setSslConfiguration(trusted);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "text/xml"_ba);
    // Well-formed XML but no envelope, so the fault blames the client, not the parser.
    const QByteArray rubbish = "<not-soap/>";
    const Response fault = fetch(request, &rubbish);
    EXPECT_EQ(fault.status, 500);
    EXPECT_TRUE(fault.body.contains("soap:Client")) << fault.body.toStdString();

    // A mode holds until the next control call, so the same request now gets a different answer at
    // each step.
    ASSERT_TRUE(service.control(u"refuse"_s));
    EXPECT_EQ(fetch(request, &rubbish).status, 503);
    ASSERT_TRUE(service.control(u"rubbish"_s));
    const Response garbled = fetch(request, &rubbish);
    EXPECT_EQ(garbled.status, 200);
    QXmlStreamReader garbledXml(garbled.body);
    garbledXml.readNextStartElement();
    // Status 200 alone must not pass for success: the body breaks already while looking for its
    // first element.
    EXPECT_TRUE(garbledXml.hasError());
    ASSERT_TRUE(service.control(u"stall"_s));
    // Posted directly, because fetch would wait its full ten seconds and record a failure. The
    // unfinished reply must then be aborted and deleted here.
    QNetworkReply *stalled = network.post(request, rubbish);
    EXPECT_FALSE(waitFor([stalled] { return stalled->isFinished(); }, 300));
    stalled->abort();
    delete stalled;
    ASSERT_TRUE(service.control(u"normal"_s));
    // The usual fault is back, which shows that the stalled request did not block the service.
    EXPECT_EQ(fetch(request, &rubbish).status, 500);
    EXPECT_FALSE(service.control(u"nonsense"_s));
}

} // namespace
