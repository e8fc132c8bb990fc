/*
 * Formats log messages and hands each finished line to a list of targets, by default the console
 * and the model's application log. The three level functions all lead to log(), which does nothing
 * while the list is empty, so createLog() has to come first. The text collected in the model is
 * what sendApplicationLog() later passes to the server.
 */
#include "session/LogManager.h"

#include "platform/device/Scheduler.h"
#include "session/PL_ModelLocator.h"
#include "session/ServerCalls.h"

#include <QLoggingCategory>
#include <QRegularExpression>

#include <vector>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcLog, "velmora.session.log")

namespace session {

namespace {

// A function-local static is built on first use, so logging does not depend on the order in which
// static objects are initialised.
std::vector<std::shared_ptr<LogManager::Target>> &targets()
{
    static std::vector<std::shared_ptr<LogManager::Target>> list;
    return list;
}

class ConsoleTarget final : public LogManager::Target
{
public:
    // Without noquote() Qt would put the line in quotation marks and escape characters in it.
    void write(const QString &line) override { qCInfo(lcLog).noquote() << line; }
};

// Appends each line to the application log of the model current at that moment.
class ApplicationLogTarget final : public LogManager::Target
{
public:
    void write(const QString &line) override
    {
        PL_ModelLocator *model = PL_ModelLocator::getInstance();
        model->setApplicationLog(model->applicationLog() + line + u'\n');
    }
};

QString levelName(LogManager::Level level)
{
    switch (level) {
    case LogManager::Level::Info:
        return u"INFO"_s;
    case LogManager::Level::Error:
        return u"ERROR"_s;
    case LogManager::Level::Debug:
        return u"DEBUG"_s;
    }
    // Reached only by a value outside the enumeration. The switch has no default, so compilers can
    // warn when a new level is not handled.
    return {};
}

} // namespace

void LogManager::createLog()
{
    // Makes repeated calls harmless. Any target counts, so one added beforehand keeps the two
    // default targets from being added.
    if (isCreated())
        return;
    addTarget(std::make_shared<ConsoleTarget>());
    addTarget(std::make_shared<ApplicationLogTarget>());
}

void LogManager::dropLog() { targets().clear(); }

bool LogManager::isCreated() { return !targets().empty(); }

void LogManager::addTarget(std::shared_ptr<Target> target) { targets().push_back(std::move(target)); }

void LogManager::infoLog(const QString &message, const QString &category) { log(Level::Info, message, category); }

void LogManager::errorLog(const QString &message, const QString &category) { log(Level::Error, message, category); }

void LogManager::debugLog(const QString &message, const QString &category) { log(Level::Debug, message, category); }

void LogManager::log(Level level, const QString &message, const QString &category)
{
    // Leaves before the model is touched, so a call without targets costs little and needs no
    // model.
    if (targets().empty())
        return;
    const QString line =
        formatLine(PL_ModelLocator::getInstance()->scheduler().currentDateTime(), level, category, message);
    // A target may log in turn; walk a copy.
    const auto current = targets();
    // The copy shares ownership, so a target stays alive through the loop even if dropLog() is
    // called meanwhile.
    for (const auto &target : current)
        target->write(line);
}

QString LogManager::formatLine(const QDateTime &when, Level level, const QString &category, const QString &message)
{
    // After date and time, a line reads like "[INFO] LocalSharedObjectManager
    // loadVarsFromLocalSO". Masking happens here, before the line is handed out, so every target
    // gets the same masked message.
    return when.toString(u"yyyy-MM-dd"_s) + u' ' + when.toString(u"HH:mm:ss.zzz"_s) + u" ["_s + levelName(level) +
        u"] "_s + category + u' ' + maskSecrets(message);
}

QString LogManager::maskSecrets(const QString &message)
{
    // The first group keeps the word, the separator and an opening quote; only the value after
    // them is replaced. It ends at whitespace, an ampersand, a quote, a comma or a semicolon, so
    // "password=abc&x=1" becomes "password=*****&x=1".
    static const QRegularExpression secret(uR"((\b(?:password|passwd|passwort|pwd|secret)\b\s*[=:]\s*"?)[^\s&"',;]+)"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    QString masked = message;
    masked.replace(secret, u"\\1*****"_s);
    return masked;
}

void LogManager::sendApplicationLog(ServerCalls &calls, QObject *context, const SendReport &report)
{
    // The text is taken before the call; lines logged while it is under way are not part of it.
    // The callbacks copy the report function, since they may run after this function has returned.
    const QString text = PL_ModelLocator::getInstance()->applicationLog();
    calls.call(
        u"client_storeLog"_s,
        context,
        [report](const amf::Value &) { report(u"Success"_s, u"Log was sent!"_s); },
        [report](const amf::Value &info) {
            // The failure's own words when it has them; its text form otherwise.
            const amf::Value words = info[u"description"].isMissing() ? info[u"code"] : info[u"description"];
            report(u"Error"_s,
                   u"We couldn't send the log: "_s + (words.isMissing() ? info.toString() : words.toString()));
        },
        {amf::Value(text)});
}

void LogManager::sendApplicationLog(QObject *context, const SendReport &report)
{
    ServerCalls *calls = PL_ModelLocator::getInstance()->serverCalls();
    // Without a connection the report is called at once, before this function returns, so callers
    // must be ready for that.
    if (!calls) {
        report(u"Error"_s, u"We couldn't send the log: not connected"_s);
        return;
    }
    sendApplicationLog(*calls, context, report);
}

} // namespace session
