/*
 * Fills the record of launch parameters from host key/value pairs, a launch string or the
 * attributes of an XML reply. Each source has its own key names and its own reading of flags,
 * while screen names in the string and the reply both go through decodeName. Those two change just
 * the fields they name, so earlier values show through; the constructor, given host pairs, sets
 * its fields even for absent keys. The reply also updates the model's participant name and session
 * id. serializeStartupRootVariables writes the form that InitializeMeetingParameters reads.
 */
#include "session/PL_RootVariableVO.h"

#include "session/PL_ModelLocator.h"
#include "session/User.h"

#include <QXmlStreamReader>

#include <cmath>

using namespace Qt::StringLiterals;

namespace session {

namespace {

QString &domainLabel()
{
    static QString label = u"www"_s;
    return label;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The hex value of `count` digits at `from`, or -1.
int hexAt(QStringView text, qsizetype from, int count)
{
    if (from + count > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const int d = hexDigit(text[from + i]);
        if (d < 0)
            return -1;
        value = value * 16 + d;
    }
    return value;
}

// Each source spells a pair differently; the table says how a host text is read.
QString hostText(const PL_RootVariableVO::HostParameters &host, const QString &key)
{
    const auto found = host.constFind(key);
    return found == host.constEnd() ? QString() : *found;
}

} // namespace

QString PL_RootVariableVO::defaultDomainLabel() { return domainLabel(); }

void PL_RootVariableVO::setDefaultDomainLabel(const QString &label) { domainLabel() = label; }

PL_RootVariableVO::PL_RootVariableVO(const std::optional<HostParameters> &host, QObject *parent) : QObject(parent)
{
    if (!host)
        return;
    const HostParameters &p = *host;
    const auto exactly = [&](const QString &key, QStringView wanted) {
        const auto found = p.constFind(key);
        return found != p.constEnd() && *found == wanted;
    };
    setScreenName(hostText(p, u"sn"_s));
    setPresentationSessionId(hostText(p, u"s"_s));
    setWebsrv(hostText(p, u"websrv"_s));
    setSrv(hostText(p, u"srv"_s));
    setBg(hostText(p, u"bg"_s));
    setLogo(hostText(p, u"logo"_s));
    setShowHaldenLogo(exactly(u"fhl"_s, u"true"));
    setShowSandrelLogo(exactly(u"fsl"_s, u"true"));
    const QString recordingApp = hostText(p, u"isRecordingApp"_s);
    setIsRecordingApp(!recordingApp.isEmpty() && recordingApp.compare(u"true"_s, Qt::CaseInsensitive) == 0);
    setIsRecordingPlayback(exactly(u"pb"_s, u"1"));
    // Playback has to be set first, since it is read here: p=1 together with pb=1 gives false.
    setIsPresenter(exactly(u"p"_s, u"1") && !isRecordingPlayback());
    setShowAgenda(exactly(u"ed"_s, u"1"));
    setEventKey(hostText(p, u"c_ek"_s));
    setEm(hostText(p, u"em"_s));
    const auto alias = p.constFind(u"pl_al"_s);
    setPl_al(alias == p.constEnd() ? std::numeric_limits<double>::quiet_NaN() : amf::stringToNumber(*alias));
    setIsAccountFreeMeeting(exactly(u"af"_s, u"1"));
    setMeetingCodeUrl(hostText(p, u"murl"_s));
    setEnableStageVideo(exactly(u"enableStageVideo"_s, u"1"));
    // Presence of text counts, not its meaning: "0" sets this flag as well.
    setVe(!hostText(p, u"ve"_s).isEmpty());
}

// Walks the text once, turning %XX and %uXXXX into one UTF-16 unit each: "A%20B" gives "A B" and
// %E9 gives the character U+00E9, with no UTF-8 decoding. An incomplete or malformed escape is
// kept as it stands, so "100%" comes back unchanged.
QString PL_RootVariableVO::decodeName(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'%') {
            if (i + 1 < text.size() && text[i + 1] == u'u') {
                if (const int code = hexAt(text, i + 2, 4); code >= 0) {
                    out += QChar(char16_t(code));
                    // The escape is six characters long; the loop's own step covers the sixth.
                    i += 5;
                    continue;
                }
            } else if (const int code = hexAt(text, i + 1, 2); code >= 0) {
                out += QChar(char16_t(code));
                i += 2;
                continue;
            }
        }
        out += c;
    }
    // Only after every escape is undone: an escaped plus ends as a blank too.
    out.replace(u'+', u' ');
    return out;
}

// Works in one pass, so the "%" of an inserted escape is not escaped again: "A&B=1" gives
// "A%26B%3D1". Other characters, including non-ASCII ones, pass through, as the reader takes them
// literally.
QString PL_RootVariableVO::encodeName(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '%':
            out += u"%25";
            break;
        case '&':
            out += u"%26";
            break;
        case '=':
            out += u"%3D";
            break;
        case ':':
            out += u"%3A";
            break;
        case '+':
            out += u"%2B";
            break;
        case ' ':
            out += u"%20";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Stops at the first character that is no digit of the base and ignores the rest: " -12abc" gives
// -12 and "0x1F" gives 1 * 16 + 15 = 31.
double PL_RootVariableVO::leadingInteger(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    double sign = 1;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        sign = text[i] == u'-' ? -1 : 1;
        ++i;
    }
    int base = 10;
    if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    double value = 0;
    bool any = false;
    for (; i < text.size(); ++i) {
        const int d = hexDigit(text[i]);
        // In base 10 the letters a to f come back as 10 to 15 and end the number here.
        if (d < 0 || d >= base)
            break;
        value = value * base + d;
        any = true;
    }
    // A lone sign or "0x" has no digits and gives NaN rather than 0.
    return any ? sign * value : std::numeric_limits<double>::quiet_NaN();
}

// Reads just the text between the first colon and the next one; what stands before the first is
// skipped without a comparison.
bool PL_RootVariableVO::InitializeMeetingParameters(const QString &launchString)
{
    const qsizetype colon = launchString.indexOf(u':');
    if (launchString.isEmpty() || colon < 0)
        return false;
    QStringView body = QStringView(launchString).sliced(colon + 1);
    if (const qsizetype next = body.indexOf(u':'); next >= 0)
        body = body.first(next);

    for (const QStringView piece : body.tokenize(u'&')) {
        const qsizetype eq = piece.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QStringView name = piece.first(eq);
        QStringView value = piece.sliced(eq + 1);
        // A second "=" ends the value: "em=a=b" stores "a".
        if (const qsizetype second = value.indexOf(u'='); second >= 0)
            value = value.first(second);

        if (name == u"eventKey")
            setEventKey(value.toString());
        else if (name == u"em")
            setEm(value.toString());
        else if (name == u"screenName")
            setScreenName(decodeName(value));
        else if (name == u"pl_al")
            setPl_al(leadingInteger(value));
        else if (name == u"wsdlDomain" && !value.isEmpty())
            setMobileWSDLDomain(value.toString());
    }
    // Asks the record, not the string: a key set by an earlier source is enough.
    return !eventKey().isEmpty();
}

bool PL_RootVariableVO::hasInitiatializedUserVariables() const
{
    return !em().isNull() && !screenName().isNull() && pl_al() != 0;
}

// The screen name alone is escaped, as it is the one value that the reader decodes; a null text is
// written as the word null.
QString PL_RootVariableVO::serializeStartupRootVariables() const
{
    const auto text = [](const QString &s) -> QString { return s.isNull() ? u"null"_s : s; };
    // The screen name is escaped so that "&", "=", ":" and "%" in it cannot
    // end it early or set other pairs; the reader's decoding undoes it.
    const QString name = screenName().isNull() ? u"null"_s : encodeName(screenName());
    return u"velmora:eventKey="_s + text(eventKey()) + u"&em="_s + text(em()) + u"&screenName="_s + name +
        u"&pl_al="_s + amf::numberToString(pl_al()) + u"&wsdlDomain="_s + text(mobileWSDLDomain());
}

// Returns at the first start tag, so the document's remainder is not parsed. A syntax error before
// that makes atEnd() true and ends the loop without a result.
std::optional<QXmlStreamAttributes> PL_RootVariableVO::rootAttributes(const QString &xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            return reader.attributes();
    }
    return std::nullopt;
}

bool PL_RootVariableVO::InitializeParametersFromXML(const std::optional<QXmlStreamAttributes> &reply)
{
    if (!reply)
        return false;
    // bg and logo are made absolute with the reply's final web host and path,
    // whatever order the attributes come in.
    std::optional<QString> background;
    // The optional keeps an absent attribute apart from an empty one: absent leaves the field
    // alone, while empty still stores the folder's address.
    std::optional<QString> coBrandLogo;
    for (const QXmlStreamAttribute &attribute : *reply) {
        const QStringView name = attribute.name();
        const QString value = attribute.value().toString();
        if (name == u"eventKey")
            setEventKey(value);
        else if (name == u"websrv")
            setWebsrv(value);
        else if (name == u"srv")
            setSrv(value);
        else if (name == u"presentationSessionID")
            setPresentationSessionId(value);
        else if (name == u"screenName")
            setScreenName(decodeName(value));
        else if (name == u"em")
            setEm(value);
        else if (name == u"isPresenter")
            setIsPresenter(value == u"true" || value == u"True");
        else if (name == u"pl_al")
            setPl_al(leadingInteger(value));
        else if (name == u"bg")
            background = value;
        else if (name == u"logo")
            coBrandLogo = value;
        else if (name == u"vf")
            setVersionFramework(value);
        else if (name == u"appPath")
            setAppPath(value);
    }
    // A host or path that the reply lacks comes from an earlier source, and one that is null
    // appears as the word null. With appPath "v7" and bg "sky.png" the result ends in /v7/sky.png.
    const auto absolute = [this](const QString &file) -> QString {
        const auto text = [](const QString &s) -> QString { return s.isNull() ? u"null"_s : s; };
        return u"http://"_s + text(websrv()) + u'/' + text(appPath()) + u'/' + file;
    };
    if (background)
        setBg(absolute(*background));
    if (coBrandLogo)
        setLogo(absolute(*coBrandLogo));

    PL_ModelLocator *model = PL_ModelLocator::getInstance();
    // Taken from the record, so without a screenName in the reply the name from an earlier source
    // is used.
    model->currentUser()->setName(screenName());
    model->setSessionID(presentationSessionId().isNull() ? 0.0 : amf::stringToNumber(presentationSessionId()));
    return true;
}

} // namespace session
