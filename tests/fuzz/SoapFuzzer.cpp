// Throws bytes at the two readers of what a web service sends: its WSDL
// description (first byte "D") and an answer envelope (anything else).

#include "platform/web/ServiceDescription.h"
#include "platform/web/SoapMessage.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (data[0] == 'D') {
        QString error;
        const auto description =
            web::readServiceDescription(bytes, QUrl(u"https://127.0.0.1/ws/api/Mobile.asmx?wsdl"_s), &error);
        if (!description && error.isEmpty())
            std::abort(); // a refusal always says why
        if (description) {
            // Every operation read must make a request for the arguments it names.
            for (const web::SoapOperation &operation : description->operations) {
                const QStringList arguments(operation.arguments.size(), u"a & <b>"_s);
                if (!web::writeSoapRequest(operation, description->version, arguments, &error))
                    std::abort();
            }
        }
        return 0;
    }
    web::SoapOperation operation;
    operation.name = u"FindMeeting"_s;
    operation.outputElement = u"FindMeetingResponse"_s;
    operation.outputNamespace = u"http://service.velmora.example/ws/api/"_s;
    const web::SoapResponse response = web::readSoapResponse(bytes, operation);
    if (response.kind == web::SoapResponse::Kind::Unreadable && response.text.isEmpty())
        std::abort();
    return 0;
}
