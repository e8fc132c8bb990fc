/*
 * Splits a code or PIN into one-character tiles, and separately composes the PIN's text. The code
 * and PIN layouts share one splitter and differ in whether digits are grouped.
 */
#include "DialInTiles.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace audio::DialInTiles {

namespace {

QStringList tiles(const QString &text, bool groupDigits, bool isLong)
{
    QStringList out;
    int digits = 0;
    for (const QChar c : text) {
        if (c == u'#')
            out << QString();
        out << QString(c);
        if (c == u'*')
            out << QString();
        if (groupDigits && c.isDigit()) {
            ++digits;
            // With 12345678 the breaks fall after 3 and after 6, and the "#" branch adds one after
            // 8.
            if (digits == 3 || (digits == 6 && isLong))
                out << QString();
        }
    }
    return out;
}

} // namespace

QStringList accessCode(const QString &code)
{
    if (code.isEmpty())
        return {};
    // Measured before "#" is appended, though a "#" already in the code counts.
    const bool isLong = code.size() > 7;
    return tiles(code.contains(u'#') ? code : code + u"#"_s, true, isLong);
}

QStringList audioPin(const QString &pin) { return pin.isEmpty() ? QStringList() : tiles(pin, false, false); }

QString buildAudioPin(const QString &prefix, qint64 offset, double uniqueID)
{
    // An id is a whole number well inside what the sum can hold; anything else makes no PIN.
    constexpr double kLargestId = 1e15;
    if (!std::isfinite(uniqueID) || uniqueID < 0 || uniqueID > kLargestId || std::trunc(uniqueID) != uniqueID)
        return {};
    // Prefix "1", offset 100 and id 42 give "1142#".
    return prefix + QString::number(qint64(uniqueID) + offset) + u"#"_s;
}

} // namespace audio::DialInTiles
