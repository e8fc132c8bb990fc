#pragma once

// A PulseAudio of our own with one null sink, and a recorder on the sink's
// monitor, for tests that listen to what the client plays.
//
// A null sink that no stream has asked for a latency renders silence two
// seconds ahead and then sleeps; a stream that comes meanwhile is not read
// until the sink wakes, and a small live buffer sees that as a stalled device.
// The recorder asks for a short latency and stays for the server's whole life,
// so the sink keeps waking often; the server counts as up only once the
// recorder hears the sink run in real time.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace media_test {

class SoundServer
{
public:
    // What the recorder takes: mono 16-bit samples at this rate.
    static constexpr int kRate = 48000;

    SoundServer() = default;
    ~SoundServer();
    SoundServer(const SoundServer &) = delete;
    SoundServer &operator=(const SoundServer &) = delete;

    // Whether the server and the recorder are installed.
    static bool isInstalled();
    // Starts both and waits until the sink plays in real time; says why not on failure.
    bool start(QString *error);

    // Where clients connect, in the form PULSE_SERVER takes.
    QString address() const;
    // Everything heard since the recording began.
    QByteArray heard() const;
    // How much has been heard, in milliseconds: the recording's own clock.
    qint64 heardMs() const;

private:
    QTemporaryDir m_dir;
    QProcess m_server;
    QProcess m_recorder;
};

} // namespace media_test
