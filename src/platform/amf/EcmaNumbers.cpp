// ECMAScript's conversions between numbers and text, as live values (typed)
// and replayed ones (text) must compare and display alike.

#include "platform/amf/Value.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace amf {

namespace {

// Used to trim both ends of a text before stringToNumber looks at it, so adding or dropping a code
// here changes which texts read as numbers. The space block 0x2000 to 0x200A is tested as a range
// in the default branch.
bool isEcmaWhiteSpace(QChar c)
{
    switch (c.unicode()) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
        return true;
    default:
        return c.unicode() >= 0x2000 && c.unicode() <= 0x200A;
    }
}

// Accepts exactly ECMAScript's StrUnsignedDecimalLiteral (without "Infinity").
bool isDecimalLiteral(QStringView s)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    // Moves the shared index i past a run of digits and returns the run's length, so one helper
    // serves the whole part, the fraction and the exponent.
    auto digits = [&] {
        const qsizetype start = i;
        while (i < n && s[i] >= u'0' && s[i] <= u'9')
            ++i;
        return i - start;
    };
    qsizetype mantissa = digits();
    if (i < n && s[i] == u'.') {
        ++i;
        mantissa += digits();
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, while "." and the empty
    // text fail.
    if (mantissa == 0)
        return false;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    // Leftover characters, as in "12px", make the whole text invalid.
    return i == n;
}

} // namespace

QString numberToString(double d)
{
    if (std::isnan(d))
        return QStringLiteral("NaN");
    // Negative zero compares equal to 0 as well, so it also prints as "0" and loses its sign.
    if (d == 0)
        return QStringLiteral("0");
    if (std::isinf(d))
        return d < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");

    // The shortest round-trip digits and their decimal exponent.
    char buf[64];
    // Taking the absolute value keeps the sign out of the digits. 1234.5 gives "1.2345e+03", hence
    // digits "12345", exponent 3, k = 5 and n = 4. to_chars writes no terminating zero, so the
    // length comes from res.ptr.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(d), std::chars_format::scientific);
    const std::string_view sci(buf, std::size_t(res.ptr - buf));
    const auto ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos)) {
        if (c != '.')
            digits += c;
    }
    const int exponent = std::stoi(std::string(sci.substr(ePos + 1)));
    const int k = int(digits.size());
    const int n = exponent + 1; // the decimal point stands after n digits

    std::string out = d < 0 ? "-" : "";
    // Whole numbers are padded with zeros up to 21 digits: 1e20 has n = 21 and is written out,
    // while 1e21 has n = 22 and ends in the last branch as "1e+21".
    if (k <= n && n <= 21) {
        out += digits + std::string(std::size_t(n - k), '0');
    } else if (0 < n && n <= 21) {
        // The point falls inside the digits: with n = 4, "12345" becomes "1234.5".
        out += digits.substr(0, std::size_t(n)) + '.' + digits.substr(std::size_t(n));
    } else if (-6 < n && n <= 0) {
        // For 0.00015 the digits are "15" and n is -3, so three zeros follow "0.". At 1e-7 n is
        // -6, which already takes the exponent form.
        out += "0." + std::string(std::size_t(-n), '0') + digits;
    } else {
        out += digits.substr(0, 1);
        if (k > 1)
            out += '.' + digits.substr(1);
        out += 'e';
        out += (n - 1 >= 0) ? "+" : "-";
        out += std::to_string(std::abs(n - 1));
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

double stringToNumber(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isEcmaWhiteSpace(text[begin]))
        ++begin;
    while (end > begin && isEcmaWhiteSpace(text[end - 1]))
        --end;
    QStringView s = text.mid(begin, end - begin);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Empty or blank text counts as zero, not as NaN.
    if (s.isEmpty())
        return 0.0;

    // The prefix is tested before any sign is removed, so "-0x10" is not read as hexadecimal; it
    // fails the decimal check and gives NaN, as does a bare "0x".
    if (s.size() > 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X')) {
        double value = 0;
        for (QChar c : s.mid(2)) {
            const int digit = QStringView(&c, 1).toInt(nullptr, 16);
            const bool isHex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
            if (!isHex)
                return nan;
            // "0xFF" goes from 15 to 15 * 16 + 15 = 255. Summing in a double means long literals
            // lose precision instead of wrapping around.
            value = value * 16 + digit;
        }
        return value;
    }

    double sign = 1;
    // Only one sign is taken off; a second one, as in "+-5", is refused by isDecimalLiteral.
    if (s[0] == u'+' || s[0] == u'-') {
        sign = s[0] == u'-' ? -1 : 1;
        s = s.mid(1);
    }
    if (s == u"Infinity")
        return sign * std::numeric_limits<double>::infinity();
    if (!isDecimalLiteral(s))
        return nan;
    // After the literal check the text is plain ASCII, so nothing is lost here. That check also
    // keeps out words such as "inf" and "nan", which from_chars would accept.
    const QByteArray latin = s.toLatin1();
    double value = 0;
    const auto res = std::from_chars(latin.constData(), latin.constData() + latin.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Too small underflows to zero, too large overflows to infinity.
        const bool tiny = latin.contains("e-") || latin.contains("E-");
        return sign * (tiny ? 0.0 : std::numeric_limits<double>::infinity());
    }
    // Multiplying by the sign turns "-0" into negative zero.
    return sign * value;
}

} // namespace amf
