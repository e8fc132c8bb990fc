/*
 * Launches a private PulseAudio server and a recorder, and tears both down again. Starting goes in
 * strict order: the server process, a polling check that it answers, the recorder, and finally a
 * wait until the recording grows, because each step relies on the one before. The recorder writes
 * straight into a file in the temporary folder, and both the recorded bytes and the elapsed time
 * are read back from that file. Each failed step leaves a reason in the caller's string, which
 * must not be null.
 */
#include "SoundServer.h"

#include "MediaFixture.h"

#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace media_test {

namespace {

// Two bytes a sample at 48000 samples a second make 96 bytes a millisecond, so 100 ms of sound is
// 9600 bytes of file.
constexpr int kBytesPerMs = SoundServer::kRate * 2 / 1000;

} // namespace

bool SoundServer::isInstalled()
{
    for (const QString &program : {u"pulseaudio"_s, u"pactl"_s, u"parec"_s})
        if (QStandardPaths::findExecutable(program).isEmpty())
            return false;
    return true;
}

bool SoundServer::start(QString *error)
{
    if (!m_dir.isValid()) {
        *error = u"no temporary folder"_s;
        return false;
    }
    // Everything the server and its tools look up stays in our folder, away from any desktop's server.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The recorder later gets this same environment, which is how it finds this server and not
    // another.
    environment.insert(u"HOME"_s, m_dir.path());
    environment.insert(u"XDG_RUNTIME_DIR"_s, m_dir.path());
    environment.insert(u"PULSE_RUNTIME_PATH"_s, m_dir.path());
    environment.insert(u"PULSE_SERVER"_s, address());
    m_server.setProcessEnvironment(environment);
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.start(u"pulseaudio"_s,
                   {u"-n"_s,
                    u"--daemonize=no"_s,
                    u"--exit-idle-time=-1"_s,
                    u"--log-level=error"_s,
                    u"-L"_s,
                    u"module-null-sink sink_name=velmora"_s,
                    u"-L"_s,
                    u"module-native-protocol-unix auth-anonymous=1 socket="_s + m_dir.filePath(u"native"_s)});
    if (!m_server.waitForStarted(5000)) {
        *error = u"pulseaudio did not start: "_s + m_server.errorString();
        return false;
    }
    // A started process may not have opened its socket yet, so a fresh `pactl info` is run until
    // one succeeds.
    const bool answers = waitFor(
        [&] {
            QProcess info;
            info.setProcessEnvironment(environment);
            info.start(u"pactl"_s, {u"info"_s});
            return info.waitForFinished(2000) && info.exitStatus() == QProcess::NormalExit && info.exitCode() == 0;
        },
        10000);
    if (!answers) {
        *error = u"pulseaudio does not answer"_s;
        return false;
    }

    m_recorder.setProcessEnvironment(environment);
    m_recorder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_recorder.setStandardOutputFile(m_dir.filePath(u"heard.raw"_s));
    m_recorder.start(u"parec"_s,
                     {u"-d"_s,
                      u"velmora.monitor"_s,
                      u"--raw"_s,
                      u"--format=s16le"_s,
                      u"--rate=%1"_s.arg(kRate),
                      u"--channels=1"_s,
                      u"--latency-msec=20"_s});
    if (!m_recorder.waitForStarted(5000)) {
        *error = u"parec did not start: "_s + m_recorder.errorString();
        return false;
    }
    // The sink's first sleep lasts up to two seconds.
    if (!waitFor([&] { return heardMs() >= 100; }, 5000)) {
        *error = u"the null sink does not play"_s;
        return false;
    }
    return true;
}

SoundServer::~SoundServer()
{
    // The recorder goes first, while its server is still there. Each process gets three seconds to
    // end by itself before it is killed, and the last wait collects it, so that neither still uses
    // the folder when `m_dir`, declared first and therefore destroyed last, removes it. If start()
    // failed early or never ran, idle processes are skipped.
    for (QProcess *process : {&m_recorder, &m_server}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(3000))
            process->kill();
        process->waitForFinished(3000);
    }
}

QString SoundServer::address() const { return u"unix:"_s + m_dir.filePath(u"native"_s); }

QByteArray SoundServer::heard() const { return readFile(m_dir.filePath(u"heard.raw"_s)); }

qint64 SoundServer::heardMs() const { return QFileInfo(m_dir.filePath(u"heard.raw"_s)).size() / kBytesPerMs; }

} // namespace media_test
