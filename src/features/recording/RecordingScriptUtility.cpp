/*
 * Loads the command script through at most two requests, the first of which the constructor sends.
 * The reply handler either stores the parsed list and signals success, or moves on from address 0
 * to address 1 and then to the failure box. A reply that arrives but does not parse is treated
 * like a failed request.
 */
#include "RecordingScriptUtility.h"

#include "features/recording/RecordingScriptReader.h"

#include "controls/CustomAlert.h"
#include "platform/amf/Value.h"
#include "platform/web/HttpClient.h"

#include <QLoggingCategory>

#include <cmath>

using namespace Qt::StringLiterals;

namespace recording {
namespace {

Q_LOGGING_CATEGORY(lcScriptLoad, "velmora.recording.RecordingScriptUtility")

// One segment of the path: whatever the key holds, it cannot reach another folder.
QString segment(const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

} // namespace

RecordingScriptUtility::RecordingScriptUtility(const QString &host, const QString &eventKey, double sessionId,
                                               web::HttpClient &http, QObject *parent)
    : QObject(parent), m_http(http)
{
    const QString folder = u"http://"_s + host + u"/streams/"_s + segment(eventKey) + u'/' +
        (std::isfinite(sessionId) ? amf::numberToString(sessionId) : u"NaN"_s) + u'/';
    // StrictMode makes a malformed address an invalid QUrl, where the tolerant mode would try to
    // repair it.
    m_addresses[0] = QUrl(folder + u"CustomCommands.xml"_s, QUrl::StrictMode);
    m_addresses[1] = QUrl(folder + u"commands.xml"_s, QUrl::StrictMode);
    // Without a script server the addresses are not fetchable, which the client reports on its next turn.
    request(0);
}

void RecordingScriptUtility::request(int which)
{
    m_http.get(m_addresses[which], this, [this, which](const web::HttpReply &reply) {
        QString why = reply.error;
        if (reply.ok()) {
            ScriptReading reading = RecordingScriptReader::read(reply.body);
            if (reading.ok) {
                // Stored before the signal, because the receiver reads the list through
                // recordingScriptArray() while handling it.
                m_script = std::move(reading.commands);
                qCInfo(lcScriptLoad) << "read" << m_script.size() << "commands from"
                                     << web::displayUrl(m_addresses[which]);
                Q_EMIT onRecordingScriptLoad(true);
                return;
            }
            why = reading.error;
        }
        // The first script's reason goes only to the log; the participant is shown the reason of
        // the second.
        qCInfo(lcScriptLoad) << web::displayUrl(m_addresses[which]) << "cannot be played:" << why;
        if (which == 0)
            request(1);
        else
            fail(why);
    });
}

void RecordingScriptUtility::fail(const QString &reason)
{
    qCWarning(lcScriptLoad) << "no command script:" << reason;
    controls::CustomAlert::show(u"This recording cannot be played: its script could not be loaded ("_s + reason +
                                    u")."_s,
                                FAILURE_TITLE.toString());
    Q_EMIT failed(reason);
}

} // namespace recording
