#pragma once

// One real client in an end-to-end test: build/bin/velmora started as its own
// process, driven over its test socket by touch and typing on items found by
// their objectName. Waits are bounded; nothing sleeps for a fixed time.

#include <QJsonObject>
#include <QJsonValue>
#include <QLocalSocket>
#include <QProcess>
#include <QRectF>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace testing_support {

class ClientProcess
{
public:
    // Starts the client with `arguments` (launch string, --param, --set ...).
    // Without a display it draws offscreen with the software renderer. The
    // client keeps its store in a data folder of its own, or in `dataHome`,
    // the folder of an earlier client, as the same person starting it again.
    explicit ClientProcess(const QStringList &arguments, const QString &name = QStringLiteral("client"),
                           const QString &dataHome = {});
    ~ClientProcess();

    bool started() const { return m_socket.state() == QLocalSocket::ConnectedState; }
    // Everything the client wrote on its standard error so far.
    QByteArray log();

    // Sends one command and waits for its answer ({"ok": false, "error": ...} on failure).
    QJsonObject command(const QJsonObject &command, int timeoutMs = 10000);

    bool tap(const QString &name);
    // Taps the control on top that reads `text`, for controls without a name of ours.
    bool tapText(const QString &text);
    // Types into the named field; with `replace`, over everything already in it.
    bool type(const QString &name, const QString &text, bool replace = false);
    bool key(const QString &key, const QStringList &modifiers = {});
    // A touch at a point of the window, and where a visible item lies in it (empty when none).
    bool tapAt(QPointF point);
    QRectF geometry(const QString &name);
    QJsonValue property(const QString &name, const QString &property);
    bool isVisible(const QString &name);
    // Waits until the named item is visible (or until it is not, with `visible` false).
    bool waitForVisible(const QString &name, int timeoutMs = 15000, bool visible = true);
    bool waitForProperty(const QString &name, const QString &property, const QJsonValue &value, int timeoutMs = 15000);
    // Saves a picture of the client's window into build/screenshots/NAME.png.
    bool screenshot(const QString &name);
    bool resize(int width, int height);
    // Ends the client: asks it to quit, then kills it if it does not.
    void quit();

    QProcess &process() { return m_process; }
    QString dataHome() const { return m_dataHome; }

private:
    QTemporaryDir m_home; // the client's own data folder, so that clients never share a store by chance
    QString m_dataHome;
    QProcess m_process;
    QLocalSocket m_socket;
    QString m_socketName;
    QByteArray m_stderr;
};

} // namespace testing_support
