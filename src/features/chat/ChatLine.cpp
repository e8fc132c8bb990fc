#include "features/chat/ChatLine.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace chat {

namespace {

bool isWord(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

bool isWordOrHyphen(QChar c) { return isWord(c) || c == u'-'; }

// The characters an address runs on with after its host.
bool isTail(QChar c) { return isWordOrHyphen(c) || QStringView(u"?.=&#+/~|%@").contains(c); }

bool startsWithAt(QStringView text, qsizetype at, QStringView word)
{
    return text.mid(at).startsWith(word, Qt::CaseInsensitive);
}

// The length of the address start at `at` ("http://", "www." ...), 0 when there is none.
qsizetype schemeLength(QStringView text, qsizetype at)
{
    for (const QStringView start : {u"http://", u"https://", u"ftp://", u"www.", u"ftp."}) {
        if (startsWithAt(text, at, start))
            return start.size();
    }
    return 0;
}

} // namespace

namespace {

// &, < and > as entities; quotes stay plain, as in an XML text node.
QString escapeXml(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&')
            out += u"&amp;"_s;
        else if (c == u'<')
            out += u"&lt;"_s;
        else if (c == u'>')
            out += u"&gt;"_s;
        else
            out += c;
    }
    return out;
}

} // namespace

QString htmlEscape(const QString &text) { return escapeXml(text.trimmed()); }

QList<TextLink> findLinks(QStringView text)
{
    // After its start an address is: [host-part "."] host-part "." word+ ["/"] tail+,
    // and every one of those characters is a tail character. So an address runs
    // to the end of the tail run after its start, provided that run opens with the
    // host parts and has a character left after the first word character past
    // their dot. The run ends and the host-part ends are computed once, from the
    // right, which keeps the search linear whatever the text.
    const qsizetype n = text.size();
    std::vector<qsizetype> tailEnd(n + 1, n), hostEnd(n + 1, n);
    for (qsizetype i = n - 1; i >= 0; --i) {
        tailEnd[i] = isTail(text[i]) ? tailEnd[i + 1] : i;
        hostEnd[i] = isWordOrHyphen(text[i]) ? hostEnd[i + 1] : i;
    }
    // Whether the tail run [from, end) opens with a host part, a dot and a word
    // character, with at least one more character after that.
    const auto hostThenDomain = [&](qsizetype from, qsizetype end) {
        const qsizetype dot = hostEnd[from];
        return dot > from && dot < end && text[dot] == u'.' && dot + 1 < end && isWord(text[dot + 1]) && dot + 2 < end;
    };

    QList<TextLink> links;
    qsizetype at = 0;
    while (at < n) {
        const qsizetype start = schemeLength(text, at);
        if (start > 0) {
            const qsizetype from = at + start;
            const qsizetype end = from < n ? tailEnd[from] : n;
            bool found = from < end && hostThenDomain(from, end);
            if (!found && from < end) {
                // The optional first host part: "part." before the host part proper.
                const qsizetype dot = hostEnd[from];
                found = dot > from && dot < end && text[dot] == u'.' && dot + 1 < end && hostThenDomain(dot + 1, end);
            }
            if (found) {
                links.append({at, end - at});
                at = end;
                continue;
            }
        }
        ++at;
    }
    return links;
}

QString linkTarget(QStringView link)
{
    for (const QStringView scheme : {u"http://", u"https://", u"ftp://"}) {
        if (link.startsWith(scheme, Qt::CaseInsensitive))
            return link.toString();
    }
    return u"http://"_s + link;
}

QString messageMarkup(const QString &message)
{
    const QString text = message.trimmed();
    const QList<TextLink> links = findLinks(text);
    QString out;
    out.reserve(text.size() + links.size() * 64);
    qsizetype done = 0;
    for (const TextLink &link : links) {
        out += escapeXml(QStringView(text).mid(done, link.start - done));
        const QStringView shown = QStringView(text).mid(link.start, link.length);
        // The address's characters hold no quote, so the escaped target is a safe attribute value.
        out += u"<a href=\""_s + escapeXml(linkTarget(shown)) + u"\"><span style=\"color:#99CCFF\">"_s +
            escapeXml(shown) + u"</span></a>"_s;
        done = link.start + link.length;
    }
    out += escapeXml(QStringView(text).mid(done));
    return out;
}

} // namespace chat
