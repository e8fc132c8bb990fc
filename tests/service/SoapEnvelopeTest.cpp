// Reading SOAP requests: what a well-formed request gives, and which
// malformed ones are refused.

#include "service/SoapEnvelope.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Puts the body into the envelope as it stands, without checking or escaping it, so that broken
// XML can be built too. The prolog goes in front of the root element, where XML declarations and
// document types belong.
QByteArray envelope(const QByteArray &body, const QByteArray &prolog = {})
{
    return prolog + "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">" + body + "</s:Envelope>";
}

TEST(SoapEnvelope, ReadsTheOperationAndItsArgumentsInOrder)
{
    const auto result = service::parseSoapRequest(
        envelope("<s:Header><x>ignored</x></s:Header><s:Body>\n"
                 "<ValidateLogin xmlns=\"urn:t\"><eventKey>k</eventKey><screenName>A &amp; B</screenName>"
                 "<accessCode/></ValidateLogin></s:Body>",
                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    EXPECT_EQ(result.request.operation, u"ValidateLogin"_s);
    EXPECT_EQ(result.request.operationNamespace, u"urn:t"_s);
    // The empty accessCode element counts as an argument, although its value is empty.
    ASSERT_EQ(result.request.arguments.size(), 3);
    EXPECT_EQ(result.request.argument(u"screenName"_s), u"A & B"_s);
    EXPECT_EQ(result.request.argument(u"accessCode"_s), QString());
    // No password was sent. QString compares null and empty strings as equal, so this check and
    // the one before it hold for either.
    EXPECT_EQ(result.request.argument(u"password"_s), QString());
}

struct Malformed
{
    const char *name;
    QByteArray xml;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay beside
// the struct. Failures then show the row's name instead of its bytes.
void PrintTo(const Malformed &m, std::ostream *os) { *os << m.name; }

class MalformedRequests : public ::testing::TestWithParam<Malformed>
{};

TEST_P(MalformedRequests, AreRefusedWithAReason)
{
    EXPECT_FALSE(service::parseSoapRequest(GetParam().xml).error.isEmpty());
}

// Each row is refused for its own reason. "other root" has the right element names but not the
// SOAP namespace. The opening Envelope tag is 64 characters long, so the cut at 60 falls inside
// its namespace address. The entity b would grow to only 60 characters, so that row is about
// entities declared in a document type and not about size; size is the matter of the last row,
// with an argument of 5000 characters.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedRequests,
    ::testing::Values(Malformed{"empty", ""}, Malformed{"not xml", "\xff\xfe rubbish"},
                      Malformed{"other root", "<Envelope><Body><Op/></Body></Envelope>"},
                      Malformed{"no body", envelope("")}, Malformed{"empty body", envelope("<s:Body></s:Body>")},
                      Malformed{"two operations", envelope("<s:Body><A/><B/></s:Body>")},
                      Malformed{"nested argument", envelope("<s:Body><Op><a><b/></a></Op></s:Body>")},
                      Malformed{"cut short", envelope("<s:Body><Op><a>x</a>").left(60)},
                      Malformed{"two bodies", envelope("<s:Body><A/></s:Body><s:Body><A/></s:Body>")},
                      Malformed{"entity expansion",
                                "<!DOCTYPE s:Envelope [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>" +
                                    envelope("<s:Body><Op><x>&b;</x></Op></s:Body>")},
                      Malformed{"trailing element", envelope("<s:Body><Op/></s:Body>") + "<more/>"},
                      Malformed{"too long",
                                envelope("<s:Body><Op><a>" + QByteArray(5000, 'x') + "</a></Op></s:Body>")}));

} // namespace
