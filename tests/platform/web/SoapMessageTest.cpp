// The SOAP client's reading and writing, apart from the network: the service
// description, the request envelope and the answer envelope.

#include "platform/web/SoapMessage.h"
#include "platform/web/ServiceDescription.h"

#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace web;

namespace {

// No server runs in these tests, so a fixed address fills the ENDPOINT place in the description.
QByteArray fixture()
{
    QFile file(QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/web/service.wsdl"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().replace("ENDPOINT", "https://service.example/ws/api/Mobile.asmx");
}

// Nothing is fetched from here; it is the address the description is said to come from, against
// which relative endpoints are resolved.
const QUrl kDocumentUrl(u"https://service.example/ws/api/Mobile.asmx?wsdl"_s);

// Reads the whole fixture and checks each part a later call depends on: the version, the endpoint,
// and for each operation its action, element, namespace and argument order.
TEST(ServiceDescription, ReadsTheSoap11PortAndEveryOperation)
{
    QString error;
    const auto description = readServiceDescription(fixture(), kDocumentUrl, &error);
    ASSERT_TRUE(description) << error.toStdString();
    EXPECT_EQ(description->serviceName, u"Mobile"_s);
    EXPECT_EQ(description->targetNamespace, u"http://velmora.example/ws/api/"_s);
    // The SOAP 1.2 port comes first in the document; the SOAP 1.1 one is preferred.
    EXPECT_EQ(description->version, SoapVersion::Soap11);
    EXPECT_EQ(description->endpoint, QUrl(u"https://service.example/ws/api/Mobile.asmx"_s));
    ASSERT_EQ(description->operations.size(), 2);

    const SoapOperation *login = description->operation(u"ValidateLogin");
    // The lookup gives a null pointer for an unknown name, as the last check shows, so this must
    // hold before the fields are read.
    ASSERT_TRUE(login);
    EXPECT_EQ(login->soapAction, u"http://velmora.example/ws/api/ValidateLogin"_s);
    EXPECT_EQ(login->inputElement, u"ValidateLogin"_s);
    EXPECT_EQ(login->inputNamespace, u"http://velmora.example/ws/api/"_s);
    EXPECT_EQ(login->arguments,
              QStringList({u"eventKey"_s, u"screenName"_s, u"email"_s, u"attendeeCode"_s, u"password"_s}));
    EXPECT_TRUE(login->argumentsQualified);
    EXPECT_EQ(login->outputElement, u"ValidateLoginResponse"_s);
    EXPECT_EQ(description->operation(u"FindMeeting")->arguments, QStringList({u"eventKey"_s}));
    EXPECT_FALSE(description->operation(u"Missing"));
}

// A description reduced to what one case needs.
QByteArray wsdl(const QByteArray &schema, const QByteArray &binding, const QByteArray &address)
{
    // The fixed parts form a chain: the port names binding B, that names port type P, its
    // operation Op takes message In, and the message points to the element tns:Op. The schema
    // passed in must therefore declare an element Op in urn:t. The prefixes s, soap and soap12 are
    // declared here for use in the three inserted pieces.
    return R"(<definitions xmlns="http://schemas.xmlsoap.org/wsdl/" xmlns:tns="urn:t"
  xmlns:s="http://www.w3.org/2001/XMLSchema" xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/"
  xmlns:soap12="http://schemas.xmlsoap.org/wsdl/soap12/" targetNamespace="urn:t">
<types><s:schema targetNamespace="urn:t">)" +
        schema + R"(</s:schema></types>
<message name="In"><part name="parameters" element="tns:Op"/></message>
<portType name="P"><operation name="Op"><input message="tns:In"/></operation></portType>
<binding name="B" type="tns:P">)" +
        binding + R"(</binding>
<service name="S"><port name="Port" binding="tns:B">)" +
        address + "</port></service></definitions>";
}

TEST(ServiceDescription, ReadsNamedTypesUnqualifiedArgumentsSoap12AndRelativeAddresses)
{
    // Op refers to its type by name instead of containing it. The arguments stand as b, then a, so
    // a reader that sorted them would be caught. The schema does not ask for qualified local
    // elements, so the arguments belong to no namespace.
    const QByteArray schema = R"(<s:element name="Op" type="tns:OpType"/>
        <s:complexType name="OpType"><s:sequence><s:element name="b"/><s:element name="a"/></s:sequence></s:complexType>)";
    const QByteArray binding = R"(<operation name="Op"><soap12:operation soapAction="urn:t#Op"/></operation>)";
    QString error;
    const auto description =
        readServiceDescription(wsdl(schema, binding, R"(<soap12:address location="/api/op"/>)"), kDocumentUrl, &error);
    ASSERT_TRUE(description) << error.toStdString();
    EXPECT_EQ(description->version, SoapVersion::Soap12);
    EXPECT_EQ(description->endpoint, QUrl(u"https://service.example/api/op"_s));
    const SoapOperation *op = description->operation(u"Op");
    ASSERT_TRUE(op);
    EXPECT_EQ(op->arguments, QStringList({u"b"_s, u"a"_s}));
    EXPECT_FALSE(op->argumentsQualified);
    EXPECT_EQ(op->soapAction, u"urn:t#Op"_s);
}

// One row of the table below: a document that must be refused, and the words its error has to
// contain.
struct BadDescription
{
    const char *name;
    QByteArray document;
    const char16_t *reason; // a part of the error text
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of BadDescription.
// Failures then show the row's name instead of its raw bytes.
void PrintTo(const BadDescription &b, std::ostream *os) { *os << b.name; }

class BadDescriptions : public ::testing::TestWithParam<BadDescription>
{};

// Checks the reason as well as the refusal, so a row cannot pass by failing for some other cause.
TEST_P(BadDescriptions, FailWithAReason)
{
    QString error;
    EXPECT_FALSE(readServiceDescription(GetParam().document, kDocumentUrl, &error));
    EXPECT_TRUE(error.contains(QString::fromUtf16(GetParam().reason))) << error.toStdString();
}

// A valid operation without arguments, so that the rows using it can fail only over their binding
// or address.
const QByteArray kOpSchema = R"(<s:element name="Op"><s:complexType><s:sequence/></s:complexType></s:element>)";

// The html row is well-formed and so gets as far as the check of the root element, while broken
// simply ends too early. The dtd row is refused although its entity is never used. The too_deep
// row opens 200 elements inside the root and closes none, so the depth limit has to act before the
// missing end tags are noticed. The names become parts of test names, so they must be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, BadDescriptions,
    ::testing::Values(
        BadDescription{"empty", "", u"not well-formed"},
        BadDescription{"html", "<html><body>Service Unavailable</body></html>", u"root element is <html>"},
        BadDescription{"broken", "<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\"><types>", u"not well-formed"},
        BadDescription{"dtd", "<!DOCTYPE d [<!ENTITY e \"x\">]><definitions/>", u"document type declaration"},
        BadDescription{"no_soap_port", wsdl(kOpSchema, "", ""), u"no service reachable over SOAP"},
        BadDescription{"no_address", wsdl(kOpSchema, "", "<soap:address location=\"\"/>"), u"no usable address"},
        BadDescription{"too_deep",
                       QByteArray("<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\">") +
                           QByteArray("<a>").repeated(200),
                       u"levels deep"}),
    [](const auto &info) { return std::string(info.param.name); });

// Built by hand, so the request and answer tests do not depend on reading a description. It leaves
// argumentsQualified at its default, which the first request test shows to mean qualified.
SoapOperation validateLogin()
{
    SoapOperation op;
    op.name = u"ValidateLogin"_s;
    op.inputElement = u"ValidateLogin"_s;
    op.inputNamespace = u"urn:t"_s;
    op.arguments = {u"eventKey"_s, u"screenName"_s, u"password"_s};
    return op;
}

// The argument elements of a request as a reader sees them: namespace, name and text.
QList<QStringList> argumentsIn(const QByteArray &envelope)
{
    // Arguments sit at depth 4, below the envelope, the body and the operation's element. Each
    // entry is namespace, name and text, for example urn:t, eventKey, k1.
    QXmlStreamReader xml(envelope);
    QList<QStringList> out;
    int depth = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && ++depth == 4) {
            // Copied into strings first, because the reader's views are no longer valid once
            // readElementText() moves on.
            const QString ns = xml.namespaceUri().toString();
            const QString name = xml.name().toString();
            out.append({ns, name, xml.readElementText()});
            // The end tag was consumed along with the text, so this stands in for the branch
            // below.
            --depth;
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    // An error ends the loop just as the end of the document does; without this check a broken
    // request could pass with the arguments read so far.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return out;
}

TEST(SoapRequest, CarriesTheArgumentsInOrderAndEscaped)
{
    QString error;
    // Holds markup that would end the element early, both kinds of quotation mark, an accented
    // letter and a character that takes two UTF-16 units. All of it has to come back as the text
    // of one argument.
    const QString tricky = u"</password><admin>1</admin> & \"quotes\" 'é' 😀"_s;
    const auto envelope = writeSoapRequest(validateLogin(), SoapVersion::Soap11, {u"k1"_s, u"A & B"_s, tricky}, &error);
    ASSERT_TRUE(envelope) << error.toStdString();
    // The envelope's namespace is what marks a message as SOAP 1.1; the 1.2 request below must
    // carry the other one.
    EXPECT_TRUE(envelope->contains("http://schemas.xmlsoap.org/soap/envelope/"));
    EXPECT_EQ(argumentsIn(*envelope),
              QList<QStringList>({{u"urn:t"_s, u"eventKey"_s, u"k1"_s},
                                  {u"urn:t"_s, u"screenName"_s, u"A & B"_s},
                                  {u"urn:t"_s, u"password"_s, tricky}}));

    // Only the arguments lose their namespace here, so the expected entries start with an empty
    // string. The empty screenName must still be written as an element.
    SoapOperation unqualified = validateLogin();
    unqualified.argumentsQualified = false;
    const auto plain = writeSoapRequest(unqualified, SoapVersion::Soap12, {u"a"_s, u""_s, u"c"_s}, &error);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->contains("http://www.w3.org/2003/05/soap-envelope"));
    EXPECT_EQ(argumentsIn(*plain),
              QList<QStringList>(
                  {{u""_s, u"eventKey"_s, u"a"_s}, {u""_s, u"screenName"_s, u""_s}, {u""_s, u"password"_s, u"c"_s}}));
}

TEST(SoapRequest, RefusesCharactersXmlCannotCarry)
{
    // A control character, half of a surrogate pair and the noncharacter U+FFFE. XML 1.0 allows
    // none of them, not even as a character reference, so escaping cannot help and the writer has
    // to refuse.
    for (const QString &bad : {u"a\u0001b"_s, QString(QChar(0xD800)), u"\uFFFE"_s}) {
        QString error;
        EXPECT_FALSE(writeSoapRequest(validateLogin(), SoapVersion::Soap11, {u"k"_s, bad, u""_s}, &error));
        // The bad text is the second value, so the error must name the second argument.
        EXPECT_TRUE(error.contains(u"screenName"_s)) << error.toStdString();
    }
}

// The header has a child element of its own, so the reader has to pass over it to reach the body.
QByteArray envelope11(const QByteArray &body)
{
    return R"(<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><soap:Header><x/></soap:Header><soap:Body>)" +
        body + "</soap:Body></soap:Envelope>";
}

// One row of the answer table. Of the last two fields, results use only isActive, and the other
// kinds use only text.
struct Answer
{
    const char *name;
    QByteArray envelope;
    SoapResponse::Kind kind;
    const char16_t *text;     // the fault text, or a part of why it is unreadable
    const char16_t *isActive; // for results: the attribute IsActive
};

void PrintTo(const Answer &a, std::ostream *os) { *os << a.name; }

class Answers : public ::testing::TestWithParam<Answer>
{};

// One body serves all three kinds of answer, and the kind decides which of the row's fields are
// compared.
TEST_P(Answers, ReadAsResultFaultOrUnreadable)
{
    SoapOperation op = validateLogin();
    const SoapResponse response = readSoapResponse(GetParam().envelope, op);
    // Stops the test on a mismatch, because the branches below would otherwise compare fields the
    // row does not fill in.
    ASSERT_EQ(response.kind, GetParam().kind) << response.text.toStdString();
    if (response.kind == SoapResponse::Kind::Result) {
        EXPECT_EQ(response.result.name, u"Meeting"_s);
        // The rows give "True" and "true", so the attribute has to come back as written, with its
        // case kept.
        EXPECT_EQ(response.result.attribute(u"IsActive"_s), QString::fromUtf16(GetParam().isActive));
        EXPECT_EQ(response.result.attribute(u"title"_s), u"Q&A <live>"_s);
        EXPECT_FALSE(response.result.hasAttribute(u"Reason"_s));
        // The raw element reads back as the same element.
        QXmlStreamReader again(response.result.xml);
        ASSERT_TRUE(again.readNextStartElement()) << response.result.xml.toStdString();
        EXPECT_EQ(again.attributes().value(u"title"_s), u"Q&A <live>"_s);
    } else if (response.kind == SoapResponse::Kind::Fault) {
        // A fault's text is compared whole, whereas the reason for an unreadable answer only has
        // to contain the expected part.
        EXPECT_EQ(response.text, QString::fromUtf16(GetParam().text));
    } else {
        EXPECT_TRUE(response.text.contains(QString::fromUtf16(GetParam().text))) << response.text.toStdString();
    }
}

// Escaped twice, as a service does that returns XML as a string. Reading the envelope turns the
// title into "Q&amp;A &lt;live&gt;", and reading the element inside turns that into "Q&A <live>".
const QByteArray kEscapedMeeting = "&lt;Meeting IsActive=\"True\" title=\"Q&amp;amp;A &amp;lt;live&amp;gt;\" /&gt;";

// Both result rows must give the same element, whether it is escaped text or real markup with
// blanks around it and a child inside. Of two reason texts the first counts, and without a reason
// the fault code is used. The truncated row keeps 200 bytes, 150 of them before the body's
// content, so it ends just after "&lt;Me". The dtd_in_result row hides its declaration in escaped
// text, so the second parse has to refuse it too. In deep_result the depth limit must act before
// the unclosed elements are noticed.
INSTANTIATE_TEST_SUITE_P(
    Table, Answers,
    ::testing::Values(
        Answer{"escaped_text",
               envelope11("<ValidateLoginResponse xmlns=\"urn:t\"><ValidateLoginResult>" + kEscapedMeeting +
                          "</ValidateLoginResult></ValidateLoginResponse>"),
               SoapResponse::Kind::Result,
               u"",
               u"True"},
        Answer{"inline_element",
               envelope11(R"(<r:ValidateLoginResponse xmlns:r="urn:t"><r:ValidateLoginResult>
                   <Meeting IsActive="true" title="Q&amp;A &lt;live>"><Extra a="1"/></Meeting>
                   </r:ValidateLoginResult></r:ValidateLoginResponse>)"),
               SoapResponse::Kind::Result,
               u"",
               u"true"},
        Answer{"soap11_fault",
               envelope11("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Server was "
                          "unable to process request. &amp;c</faultstring></soap:Fault>"),
               SoapResponse::Kind::Fault,
               u"Server was unable to process request. &c",
               u""},
        Answer{"soap12_fault",
               R"(<e:Envelope xmlns:e="http://www.w3.org/2003/05/soap-envelope"><e:Body><e:Fault>
                   <e:Code><e:Value>e:Receiver</e:Value></e:Code><e:Reason><e:Text xml:lang="en">Busy</e:Text>
                   <e:Text xml:lang="fr">Occupé</e:Text></e:Reason></e:Fault></e:Body></e:Envelope>)",
               SoapResponse::Kind::Fault,
               u"Busy",
               u""},
        Answer{"fault_without_reason",
               envelope11("<soap:Fault><faultcode>soap:Client</faultcode></soap:Fault>"),
               SoapResponse::Kind::Fault,
               u"soap:Client",
               u""},
        Answer{"html", "<html><body>Runtime Error</body></html>", SoapResponse::Kind::Unreadable, u"<html>", u""},
        Answer{"not_xml", "Service Unavailable", SoapResponse::Kind::Unreadable, u"not XML", u""},
        Answer{"truncated",
               envelope11("<ValidateLoginResponse><ValidateLoginResult>&lt;Meeting").left(200),
               SoapResponse::Kind::Unreadable,
               u"not XML",
               u""},
        Answer{"no_result",
               envelope11("<ValidateLoginResponse xmlns=\"urn:t\"/>"),
               SoapResponse::Kind::Unreadable,
               u"no ValidateLoginResult",
               u""},
        Answer{"empty_result",
               envelope11("<ValidateLoginResponse><ValidateLoginResult> </ValidateLoginResult>"
                          "</ValidateLoginResponse>"),
               SoapResponse::Kind::Unreadable,
               u"empty result",
               u""},
        Answer{"result_not_xml",
               envelope11("<ValidateLoginResponse><ValidateLoginResult>True</ValidateLoginResult>"
                          "</ValidateLoginResponse>"),
               SoapResponse::Kind::Unreadable,
               u"not XML",
               u""},
        Answer{"dtd_in_result",
               envelope11("<ValidateLoginResponse><ValidateLoginResult>&lt;!DOCTYPE m [&lt;!ENTITY "
                          "x 'y'&gt;]&gt;&lt;m a='&amp;x;'/&gt;</ValidateLoginResult>"
                          "</ValidateLoginResponse>"),
               SoapResponse::Kind::Unreadable,
               u"document type declaration",
               u""},
        Answer{"deep_result",
               envelope11("<ValidateLoginResponse><ValidateLoginResult>" + QByteArray("<a>").repeated(100) +
                          "</ValidateLoginResult></ValidateLoginResponse>"),
               SoapResponse::Kind::Unreadable,
               u"levels deep",
               u""}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
