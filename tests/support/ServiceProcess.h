#pragma once

// Starts the local service for a test: its own process with free ports and a
// temporary directory, ready once it has printed where it listens. The
// process is killed (by its own pid) when the fixture goes.

#include <QProcess>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testing_support {

class ServiceProcess
{
public:
    ServiceProcess() = default;
    ~ServiceProcess();
    ServiceProcess(const ServiceProcess &) = delete;
    ServiceProcess &operator=(const ServiceProcess &) = delete;

    // Starts it with any extra options (its demo meeting stays empty unless they
    // include "--demo-participants on"); false (and error() says why) when it
    // did not report its ports within the time.
    bool start(const QStringList &extraArguments = {}, int timeoutMs = 15'000);
    void stop();

    quint16 httpPort() const { return m_http; }
    quint16 httpsPort() const { return m_https; }
    quint16 rtmpPort() const { return m_rtmp; }
    QString certificatePath() const { return m_certificatePath; }
    // The certificate the service made at start: the one root a client should trust.
    QSslCertificate certificate() const;
    QString directory() const { return m_dir.path(); }
    // What the service logged so far.
    QString log();
    QString error() const { return m_error; }
    // The service's process, for a test that holds it up.
    qint64 processId() const { return m_process.processId(); }

    // POSTs to the control endpoint ("drop", "refuse", "stall", "rubbish", "normal");
    // true when the service said yes.
    bool control(const QString &what, int timeoutMs = 5'000);
    // POSTs `body` to the control endpoint: "call" or "slots", with the
    // meeting and the participant or object in the query (see the service).
    bool control(const QString &what, const QByteArray &body, int timeoutMs = 5'000);
    // POSTs to the phone bridge's control: "dial" or "hangup" with a PIN, "call" with a meeting's key.
    bool phone(const QString &action, const QString &argument, int timeoutMs = 5'000);

    static QString executable();

private:
    bool post(const QString &path, int timeoutMs, const QByteArray &body = {});

    QTemporaryDir m_dir;
    QProcess m_process;
    QByteArray m_stderr;
    QString m_error;
    quint16 m_http = 0;
    quint16 m_https = 0;
    quint16 m_rtmp = 0;
    QString m_certificatePath;
};

// Runs the event loop until `done` holds or the time is up; returns `done()`.
template <typename Predicate>
bool waitFor(Predicate done, int timeoutMs = 5'000);

} // namespace testing_support

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

template <typename Predicate>
bool testing_support::waitFor(Predicate done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QTimer wake; // so that waiting for events never outlasts the deadline by much
    wake.start(10);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}
