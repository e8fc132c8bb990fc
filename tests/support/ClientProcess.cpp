/*
 * Starts the client program as a child process and drives it over a local socket, one line of JSON
 * for a command and one for its answer. A failed launch or connection throws nothing, so a test
 * asks started() after construction. The item helpers go through command(), which reports a lost
 * client or a missing answer as an ok of false. The waiting helpers repeat such commands in
 * waitUntil() while the Qt event loop keeps turning.
 */
#include "ClientProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace testing_support {

namespace {

// The condition is tested before the clock, so one that already holds succeeds even with a timeout
// of 0. The clock is read between calls of done(), so a done() that blocks can carry the wait past
// timeoutMs.
bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

} // namespace

// m_home is declared before m_dataHome, so its folder exists by the time the path is taken from
// it.
ClientProcess::ClientProcess(const QStringList &arguments, const QString &name, const QString &dataHome)
    : m_dataHome(dataHome.isEmpty() ? m_home.path() : dataHome)
{
    // Twelve hex digits of a fresh UUID keep clients with the same name on separate sockets.
    m_socketName = u"velmora-driver-"_s + name + u'-' + QUuid::createUuid().toString(QUuid::Id128).left(12);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_DATA_HOME"_s, m_dataHome);
    if (env.value(u"DISPLAY"_s).isEmpty() && env.value(u"QT_QPA_PLATFORM"_s).isEmpty()) {
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"QT_QUICK_BACKEND"_s, u"software"_s);
    }
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    QObject::connect(
        &m_process, &QProcess::readyReadStandardError, [this] { m_stderr += m_process.readAllStandardError(); });
    m_process.start(QStringLiteral(VELMORA_BINARY_DIR "/bin/velmora"),
                    QStringList{u"--driver"_s, m_socketName} + arguments);
    if (!m_process.waitForStarted(10000))
        return;
    waitUntil(
        [this] {
            // A client that exits early ends the wait at once instead of using up the 20 seconds;
            // started() then stays false.
            if (m_process.state() != QProcess::Running)
                return true;
            m_socket.connectToServer(m_socketName);
            return m_socket.waitForConnected(100);
        },
        20000);
}

ClientProcess::~ClientProcess() { quit(); }

QByteArray ClientProcess::log()
{
    m_stderr += m_process.readAllStandardError();
    return m_stderr;
}

QJsonObject ClientProcess::command(const QJsonObject &command, int timeoutMs)
{
    if (!started())
        return {{u"ok"_s, false}, {u"error"_s, u"the client is not running"_s}};
    // Compact JSON holds no raw line break, so the newline marks the end of the command.
    m_socket.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    m_socket.flush();
    // A lost connection ends the wait too. The second canReadLine() decides, so an answer that
    // came in just before the client left is still returned.
    if (!waitUntil([this] { return m_socket.canReadLine() || !started(); }, timeoutMs) || !m_socket.canReadLine())
        return {{u"ok"_s, false}, {u"error"_s, u"no answer"_s}};
    return QJsonDocument::fromJson(m_socket.readLine()).object();
}

bool ClientProcess::tapAt(QPointF point)
{
    return command({{u"cmd"_s, u"tapAt"_s}, {u"x"_s, point.x()}, {u"y"_s, point.y()}}).value(u"ok"_s).toBool();
}

QRectF ClientProcess::geometry(const QString &name)
{
    const QJsonObject answer = command({{u"cmd"_s, u"geometry"_s}, {u"name"_s, name}});
    if (!answer.value(u"ok"_s).toBool())
        return {};
    return {answer.value(u"x"_s).toDouble(),
            answer.value(u"y"_s).toDouble(),
            answer.value(u"width"_s).toDouble(),
            answer.value(u"height"_s).toDouble()};
}

bool ClientProcess::tap(const QString &name)
{
    return command({{u"cmd"_s, u"tap"_s}, {u"name"_s, name}}).value(u"ok"_s).toBool();
}

bool ClientProcess::tapText(const QString &text)
{
    return command({{u"cmd"_s, u"tapText"_s}, {u"text"_s, text}}).value(u"ok"_s).toBool();
}

bool ClientProcess::type(const QString &name, const QString &text, bool replace)
{
    return command({{u"cmd"_s, u"type"_s}, {u"name"_s, name}, {u"text"_s, text}, {u"replace"_s, replace}})
        .value(u"ok"_s)
        .toBool();
}

bool ClientProcess::key(const QString &key, const QStringList &modifiers)
{
    return command({{u"cmd"_s, u"key"_s}, {u"key"_s, key}, {u"modifiers"_s, QJsonArray::fromStringList(modifiers)}})
        .value(u"ok"_s)
        .toBool();
}

QJsonValue ClientProcess::property(const QString &name, const QString &property)
{
    const QJsonObject reply = command({{u"cmd"_s, u"get"_s}, {u"name"_s, name}, {u"property"_s, property}});
    // Undefined marks a failed read, apart from a property whose value is null or false.
    return reply.value(u"ok"_s).toBool() ? reply.value(u"value"_s) : QJsonValue(QJsonValue::Undefined);
}

bool ClientProcess::isVisible(const QString &name)
{
    const QJsonObject reply = command({{u"cmd"_s, u"get"_s}, {u"name"_s, name}, {u"property"_s, u"visible"_s}});
    return reply.value(u"ok"_s).toBool() && reply.value(u"visible"_s).toBool();
}

bool ClientProcess::waitForVisible(const QString &name, int timeoutMs, bool visible)
{
    // Once the client is gone isVisible() returns false, which would satisfy a wait for an item to
    // vanish; the closing started() turns that into a failure.
    return waitUntil([&] { return isVisible(name) == visible || !started(); }, timeoutMs) && started();
}

bool ClientProcess::waitForProperty(const QString &name, const QString &property, const QJsonValue &value,
                                    int timeoutMs)
{
    return waitUntil([&] { return this->property(name, property) == value || !started(); }, timeoutMs) && started();
}

bool ClientProcess::screenshot(const QString &name)
{
    const QString dir = QStringLiteral(VELMORA_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    return command({{u"cmd"_s, u"screenshot"_s}, {u"path"_s, QString(dir + u'/' + name + u".png"_s)}})
        .value(u"ok"_s)
        .toBool();
}

bool ClientProcess::resize(int width, int height)
{
    return command({{u"cmd"_s, u"size"_s}, {u"width"_s, width}, {u"height"_s, height}}).value(u"ok"_s).toBool();
}

void ClientProcess::quit()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    if (started())
        command({{u"cmd"_s, u"quit"_s}}, 2000);
    m_socket.disconnectFromServer();
    // This also returns false when the process already ended during the command above; kill() then
    // has nothing to do.
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

} // namespace testing_support
