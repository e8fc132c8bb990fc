/*
 * Answers the client's commands as JSON, one object a line, and runs ffmpeg as the shared screen.
 * Incoming bytes pass from readLines to handle, which replies through invoke and starts or stops
 * the stream. The state of the ffmpeg process is the one record of whether a share is on. The
 * client is held by reference and must outlive this object.
 */
#include "AppletHost.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace testing_support {

AppletHost::AppletHost(ClientProcess &client, quint16 rtmpPort, QString sessionPath, Screen screen)
    : m_client(client), m_port(rtmpPort), m_sessionPath(std::move(sessionPath)), m_screen(std::move(screen))
{
    // This class is no QObject, so the process serves as the connection's context, and the
    // destructor has to cut the connection before the captured this goes away.
    QObject::connect(&client.process(), &QProcess::readyReadStandardOutput, &client.process(), [this] { readLines(); });
    m_ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

AppletHost::~AppletHost()
{
    QObject::disconnect(&m_client.process(), &QProcess::readyReadStandardOutput, nullptr, nullptr);
    stopPublishing();
}

QString AppletHost::source() const
{
    return u"smptehdbars=size=%1x%2:rate=15"_s.arg(m_screen.size.width()).arg(m_screen.size.height());
}

void AppletHost::invoke(const QString &callback, const QJsonValue &argument)
{
    QJsonObject line{{u"callback"_s, callback}};
    // A null argument is still written; only an undefined one leaves the key out.
    if (!argument.isUndefined())
        line.insert(u"argument"_s, argument);
    m_client.process().write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}

bool AppletHost::sawCommand(const QString &name) const
{
    for (const QJsonObject &m : m_received)
        if (m.value(u"command").toString() == name)
            return true;
    return false;
}

void AppletHost::readLines()
{
    // A read can end in mid-line, so what follows the last newline waits in m_pending for the next
    // read. A line that is not a JSON object becomes an empty message, which is recorded but gets
    // no answer.
    m_pending += m_client.process().readAllStandardOutput();
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QJsonObject message = QJsonDocument::fromJson(m_pending.left(end)).object();
        m_pending.remove(0, end + 1);
        m_received.push_back(message);
        handle(message);
    }
}

void AppletHost::handle(const QJsonObject &message)
{
    const QString command = message.value(u"command").toString();
    const QJsonArray args = message.value(u"args").toArray();
    if (command == u"makePresenter")
        invoke(u"JavaSystemTest_Status"_s, u"pass"_s);
    else if (command == u"getHasPlugin")
        invoke(u"Plugin_resultHasPlugin"_s, QString(u"true|||"_s + m_screen.fileType));
    else if (command == u"getScreenSize")
        invoke(u"Plugin_resultScreenSize"_s, u"%1;%2"_s.arg(m_screen.size.width()).arg(m_screen.size.height()));
    else if (command == u"getNumMonitors")
        invoke(u"Plugin_setNumberOfMonitors"_s, 1);
    else if (command == u"startScreenShare" || command == u"startScreenShareAfterSelectedOptions") {
        invoke(u"Plugin_onStarting"_s);
        if (m_answer == Answer::FailToConnect) {
            invoke(u"Plugin_onStatus"_s, QString(u"NetConnection.Connect.Failed;blocked;2;"_s + m_screen.fileType));
            return;
        }
        // "Live|||n": n names the stream.
        publish(args.at(0).toString().section(u"|||"_s, 1));
        invoke(u"Plugin_onStatus"_s, QString(u"NetConnection.Connect.Success;connected;2;"_s + m_screen.fileType));
    } else if (command == u"stopScreenShare") {
        // Read before stopping, which clears it; a stop with no share running gets no status.
        const bool was = publishing();
        stopPublishing();
        if (was)
            invoke(u"Plugin_onStatus"_s, QString(u"NetStream.Unpublish.Success;stopped;2;"_s + m_screen.fileType));
    }
}

void AppletHost::publish(const QString &ordinal)
{
    const QString app = u"VelmoraV1/"_s + m_sessionPath;
    // For "KEY/SESSION" and ordinal 2 this gives "SharingSESSION_2"; handle cuts that 2 out of
    // "Live|||2".
    const QString name = u"Sharing"_s + m_sessionPath.section(u'/', 1) + u"_"_s + ordinal;
    // With -re the bars are fed at their own pace, so the 120 seconds pass in real time. A key
    // frame every 15 frames, at 15 frames a second, lets a late viewer start within about a
    // second.
    QStringList args{u"-hide_banner"_s,
                     u"-loglevel"_s,
                     u"error"_s,
                     u"-re"_s,
                     u"-f"_s,
                     u"lavfi"_s,
                     u"-i"_s,
                     source() + u":duration=120"_s,
                     u"-c:v"_s,
                     m_screen.codec,
                     u"-g"_s,
                     u"15"_s};
    // These settings are for libx264; another codec such as flashsv runs without them.
    if (m_screen.codec == u"libx264")
        args << u"-preset"_s << u"ultrafast"_s << u"-tune"_s << u"zerolatency"_s << u"-pix_fmt"_s << u"yuv420p"_s;
    // App and play path are given outright because the app itself contains slashes, which would
    // leave the split of the address ambiguous.
    args << u"-f"_s << u"flv"_s << u"-rtmp_app"_s << app << u"-rtmp_playpath"_s << name << u"-rtmp_conn"_s
         << u"S:Applet S:applet@velmora.example N:9 N:3 B:1 S:127.0.0.1 S:desktop"_s
         << u"rtmp://127.0.0.1:%1/%2"_s.arg(m_port).arg(app);
    m_ffmpeg.start(u"ffmpeg"_s, args);
    m_ffmpeg.waitForStarted();
}

void AppletHost::stopPublishing()
{
    if (m_ffmpeg.state() == QProcess::NotRunning)
        return;
    // Waiting after the kill leaves the process NotRunning, so publishing() turns false and a new
    // start can follow.
    m_ffmpeg.kill();
    m_ffmpeg.waitForFinished();
}

void AppletHost::loseConnection()
{
    stopPublishing();
    // The same status code as for a refused connection; only the second field differs, "lost"
    // instead of "blocked".
    invoke(u"Plugin_onStatus"_s, QString(u"NetConnection.Connect.Failed;lost;2;"_s + m_screen.fileType));
}

} // namespace testing_support
