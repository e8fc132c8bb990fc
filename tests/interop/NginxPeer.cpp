/*
 * Runs nginx as a child process inside a temporary directory that holds its configuration, log and
 * media. start() picks a port, lays out the directory, writes the configuration and then polls
 * until the port answers; url() is of use only after that, as the port is 0 before. Programs are
 * waited for with the event loop turning, so the test's own sockets go on working meanwhile.
 */
#include "NginxPeer.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

#include "Wait.h"

using namespace Qt::StringLiterals;

namespace testing_support {

namespace {
const QString kModules = u"/usr/lib/nginx/modules"_s;
}

QString NginxPeer::missing()
{
    // The directories are named because /usr/sbin is often not in an ordinary user's PATH.
    if (QStandardPaths::findExecutable(u"nginx"_s, {u"/usr/sbin"_s, u"/usr/bin"_s}).isEmpty())
        return u"nginx is not installed"_s;
    if (!QFile::exists(kModules + u"/ngx_rtmp_module.so"_s))
        return u"nginx's RTMP module is not installed"_s;
    if (QStandardPaths::findExecutable(u"ffmpeg"_s).isEmpty())
        return u"ffmpeg is not installed"_s;
    return {};
}

NginxPeer::NginxPeer() = default;

// Asks nginx to end and kills it after three seconds. This comes before the members are destroyed,
// so the temporary directory is removed after its user has gone.
NginxPeer::~NginxPeer()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(3000))
            m_process->kill();
        m_process->waitForFinished(1000);
    }
}

bool NginxPeer::start()
{
    // Port 0 lets the system choose a free port. The probe is closed again because nginx has to
    // bind the number itself.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    m_port = probe.serverPort();
    probe.close();

    const QDir dir(m_dir.path());
    dir.mkpath(u"media"_s);
    // nginx's workers may run as another user when the test runs as root.
    const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
        QFile::ReadOther | QFile::ExeOther;
    // QTemporaryDir makes its directory for the owner alone, which would keep such a worker away
    // from the media below it.
    QFile::setPermissions(m_dir.path(), open);
    QFile::setPermissions(dir.filePath(u"media"_s), open);
    // load_module takes a path relative to the directory given with -p, so the system's modules
    // are linked into it.
    QFile::link(kModules, dir.filePath(u"modules"_s));
    QFile conf(dir.filePath(u"nginx.conf"_s));
    conf.open(QIODevice::WriteOnly);
    // "daemon off" keeps nginx as our direct child, so that its state can be watched and
    // terminate() reaches it. Blocks from addApplication() land inside the server block, beside
    // "live" and "vod".
    conf.write(QStringLiteral("load_module modules/ngx_rtmp_module.so;\n"
                              "daemon off; pid nginx.pid; error_log error.log info; events {}\n"
                              "rtmp { access_log off; server { listen 127.0.0.1:%1;\n"
                              "    application live { live on; publish_notify on; }\n"
                              "    application vod { play media; }\n%2} }\n")
                   .arg(m_port)
                   .arg(m_applications)
                   .toUtf8());
    conf.close();

    m_process = std::make_unique<QProcess>();
    m_process->setWorkingDirectory(m_dir.path());
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    const QString nginx = QStandardPaths::findExecutable(u"nginx"_s, {u"/usr/sbin"_s, u"/usr/bin"_s});
    // -e sends even the messages from before the configuration is read to the log that is quoted
    // on failure.
    m_process->start(nginx, {u"-p"_s, m_dir.path(), u"-e"_s, u"error.log"_s, u"-c"_s, u"nginx.conf"_s});
    if (!m_process->waitForStarted(5000)) {
        m_error = u"nginx did not start: "_s + m_process->errorString();
        return false;
    }
    const bool up = waitUntil(
        [this] {
            // A process that has already ended also stops the wait, so a bad configuration does
            // not cost the full ten seconds. The check after the wait tells this case from
            // success.
            if (m_process->state() == QProcess::NotRunning)
                return true;
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            return socket.waitForConnected(100);
        },
        10000);
    if (!up || m_process->state() == QProcess::NotRunning) {
        QFile log(dir.filePath(u"error.log"_s));
        log.open(QIODevice::ReadOnly);
        // Joins what nginx printed and what it logged, since the reason may be in either.
        m_error = u"nginx did not come up: "_s + QString::fromUtf8(m_process->readAll() + log.readAll());
        return false;
    }
    return true;
}

QString NginxPeer::url(const QString &path) const { return u"rtmp://127.0.0.1:%1/%2"_s.arg(m_port).arg(path); }

bool runProgram(const QString &program, const QStringList &arguments, int timeoutMs, QString *output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Runs the event loop while waiting, so that our own sockets keep moving.
    waitUntil([&] { return process.state() == QProcess::NotRunning; }, timeoutMs);
    if (process.state() != QProcess::NotRunning) {
        // A killed program counts as crashed, so running out of time gives false at the end.
        process.kill();
        process.waitForFinished(1000);
    }
    // Filled on failure too, with errors mixed in, so that a caller can show why the program
    // failed.
    if (output)
        *output = QString::fromUtf8(process.readAll());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace testing_support
