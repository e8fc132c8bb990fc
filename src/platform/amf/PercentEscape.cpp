/*
 * Converts text to and from percent escapes, one UTF-16 unit at a time. Escaping picks the kept,
 * two-digit or four-digit form by the size of the unit; unescaping tries to read digits after each
 * percent sign and copies whatever does not fit. Neither direction can fail.
 */
#include "platform/amf/PercentEscape.h"

using namespace Qt::StringLiterals;

namespace amf {
namespace {

constexpr auto kHex = "0123456789ABCDEF";

bool keptAsIs(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'@' || c == u'*' ||
        c == u'_' || c == u'+' || c == u'-' || c == u'.' || c == u'/';
}

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    // Lower-case digits are accepted on reading, although percentEscape writes upper-case ones.
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// The value of `count` hexadecimal digits at `at`, or -1.
int hexAt(QStringView text, qsizetype at, int count)
{
    // Checked before any digit is read, so an escape cut off by the end of the text gives -1.
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const int digit = hexDigit(text[at + i].unicode());
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

QString percentEscape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (keptAsIs(u)) {
            out += c;
        } else if (u < 256) {
            out += u'%';
            // The high four bits come first: 0xE9 becomes %E9.
            out += QLatin1Char(kHex[u >> 4]);
            out += QLatin1Char(kHex[u & 15]);
        } else {
            out += u"%u"_s;
            // Four digits from the top down: 0x20AC yields 2, 0, A, C. A character outside the
            // basic plane is two surrogate units and so becomes two escapes.
            for (int shift = 12; shift >= 0; shift -= 4)
                out += QLatin1Char(kHex[(u >> shift) & 15]);
        }
    }
    return out;
}

QString percentUnescape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'%') {
            if (i + 1 < text.size() && text[i + 1] == u'u') {
                if (const int unit = hexAt(text, i + 2, 4); unit >= 0) {
                    out += QChar(char16_t(unit));
                    // Together with the loop's own step this passes the six characters of %uXXXX;
                    // the short form below adds 2 to pass three.
                    i += 5;
                    continue;
                }
            } else if (const int unit = hexAt(text, i + 1, 2); unit >= 0) {
                out += QChar(char16_t(unit));
                i += 2;
                continue;
            }
        }
        // Only the percent sign itself is copied for a failed escape, and the next character is
        // examined afresh: "%%41" becomes "%A".
        out += text[i];
    }
    return out;
}

} // namespace amf
