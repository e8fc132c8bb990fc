/*
 * Checks an e-mail address by splitting it at its one "@" and testing each side by its own rules,
 * the domain label by label. It looks only at the text and does not ask whether the domain exists.
 */
#include "platform/web/EmailAddress.h"

#include <QList>
#include <QString>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace web {

namespace {

// The lengths of RFC 5321, in octets of UTF-8.
constexpr qsizetype kMaxAddress = 254;
constexpr qsizetype kMaxLocalPart = 64;
constexpr qsizetype kMaxLabel = 63;

// Limits count bytes, not characters: "é" takes two, so a local part holds at most 32 of them.
qsizetype octets(QStringView text) { return text.toUtf8().size(); }

// Letters and digits of any script: addresses may be internationalised.
bool isWordCharacter(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
    // Marks are accepted because many scripts, and accents in decomposed text, write them as
    // separate characters.
    return c.isLetterOrNumber() || c.isMark();
}

bool isLocalPart(QStringView local)
{
    if (local.isEmpty() || octets(local) > kMaxLocalPart || local.startsWith(u'.') || local.endsWith(u'.') ||
        local.contains(u".."))
        return false;
    // The dot is in the list because its position has been checked above.
    static const QString symbols = u"!#$%&'*+/=?^_`{|}~-."_s;
    for (QChar c : local) {
        if (!isWordCharacter(c) && !symbols.contains(c))
            return false;
    }
    return true;
}

bool isLabel(QStringView label)
{
    if (label.isEmpty() || octets(label) > kMaxLabel || label.startsWith(u'-') || label.endsWith(u'-'))
        return false;
    for (QChar c : label) {
        if (!isWordCharacter(c) && c != u'-')
            return false;
    }
    return true;
}

bool isDomain(QStringView domain)
{
    // Splitting keeps empty parts, so "a..b" and a trailing dot each give an empty label, which
    // isLabel refuses. A single label such as "localhost" is too few.
    const QList<QStringView> labels = domain.split(u'.');
    if (labels.size() < 2)
        return false;
    for (QStringView label : labels) {
        if (!isLabel(label))
            return false;
    }
    // A top-level domain is never all digits: "1.2.3.4" is an address, not a name.
    const QStringView top = labels.back();
    return std::any_of(top.begin(), top.end(), [](QChar c) { return !c.isDigit(); });
}

} // namespace

bool isValidEmailAddress(QStringView address)
{
    if (octets(address) > kMaxAddress)
        return false;
    const qsizetype at = address.indexOf(u'@');
    if (at < 0 || address.indexOf(u'@', at + 1) >= 0)
        return false;
    // An "@" at either end leaves an empty side, which these checks refuse.
    return isLocalPart(address.left(at)) && isDomain(address.mid(at + 1));
}

} // namespace web
