#pragma once

// The client's log: a message with a category (as a rule the calling class's
// name) at INFO, ERROR or DEBUG. Nothing is kept before createLog(), which the
// application runs once the participant has joined; from then on every line
// goes to the debug console and into the model's in-memory application log,
// which the log viewer shows and sends to the server.

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace session {

class ServerCalls;

class LogManager
{
public:
    enum class Level { Info, Error, Debug };

    // Where formatted lines go.
    class Target
    {
    public:
        virtual ~Target() = default;
        virtual void write(const QString &line) = 0;
    };

    LogManager() = delete;

    // Registers the console target and the application-log target. Once only.
    static void createLog();
    // Drops every target, so that lines are dropped again (between tests).
    static void dropLog();
    static bool isCreated();
    static void addTarget(std::shared_ptr<Target> target);

    static void infoLog(const QString &message, const QString &category);
    static void errorLog(const QString &message, const QString &category);
    static void debugLog(const QString &message, const QString &category);
    static void log(Level level, const QString &message, const QString &category);

    // "date time [LEVEL] category message", with any password in the message masked.
    static QString formatLine(const QDateTime &when, Level level, const QString &category, const QString &message);
    // Masks the values of password-like keys ("password=..", "pwd: ..").
    static QString maskSecrets(const QString &message);

    // Sends the whole application log with "client_storeLog" and reports the
    // outcome as a message box's title and text, while `context` lives.
    using SendReport = std::function<void(const QString &title, const QString &text)>;
    static void sendApplicationLog(ServerCalls &calls, QObject *context, const SendReport &report);
    // The same over the model's media-server connection; without one the report is the failure.
    static void sendApplicationLog(QObject *context, const SendReport &report);
};

} // namespace session
