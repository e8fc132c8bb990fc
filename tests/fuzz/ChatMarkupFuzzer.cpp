// Throws text at the chat's conversion of a message to the rich text of its
// line. The markup must read as XML whose text is the message as typed,
// with only web addresses behind its links.

#include "features/chat/ChatLine.h"

#include <QXmlStreamReader>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// Whether XML can carry the text at all; the markup is no place to check the rest.
bool xmlCanCarry(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) || u == 0xFFFE || u == 0xFFFF || c.isSurrogate())
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString message = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString trimmed = message.trimmed();

    qsizetype end = 0;
    for (const chat::TextLink &link : chat::findLinks(trimmed)) {
        if (link.start < end || link.length <= 0 || link.start + link.length > trimmed.size())
            std::abort();
        end = link.start + link.length;
    }

    const QString markup = chat::messageMarkup(message);
    if (!xmlCanCarry(trimmed))
        return 0;
    QXmlStreamReader xml(u"<line>"_s + markup + u"</line>"_s);
    QString shown;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::Characters:
            shown += xml.text();
            break;
        case QXmlStreamReader::StartElement:
            if (xml.name() == "a"_L1) {
                const QStringView href = xml.attributes().value(u"href"_s);
                const auto starts = [&](QStringView scheme) { return href.startsWith(scheme, Qt::CaseInsensitive); };
                if (!starts(u"http://") && !starts(u"https://") && !starts(u"ftp://"))
                    std::abort();
            } else if (xml.name() != "line"_L1 && xml.name() != "span"_L1) {
                std::abort(); // markup the message itself smuggled in
            }
            break;
        default:
            break;
        }
    }
    // XML folds a carriage return into a line feed.
    QString expected = trimmed;
    expected.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    if (xml.hasError() || shown != expected)
        std::abort();
    return 0;
}
