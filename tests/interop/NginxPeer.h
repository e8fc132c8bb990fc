#pragma once

// Debian's nginx with its RTMP module, started for one test in a temporary
// directory on a free loopback port: a server that nobody here wrote.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace testing_support {

class NginxPeer
{
public:
    // Why the peer cannot run here, or empty when it can.
    static QString missing();

    NginxPeer();
    ~NginxPeer();

    // One more `application NAME { ... }` block for the server, given before start().
    void addApplication(const QString &block) { m_applications += block + QStringLiteral("\n"); }
    // Starts nginx; false (with the reason in error()) when it does not come up.
    bool start();
    quint16 port() const { return m_port; }
    QString url(const QString &path) const;
    QString mediaDir() const { return m_dir.path() + QStringLiteral("/media"); }
    QString dir() const { return m_dir.path(); }
    QString error() const { return m_error; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    quint16 m_port = 0;
    QString m_error;
    QString m_applications;
};

// Runs a program to its end, within `timeoutMs`; true when it exits with 0.
bool runProgram(const QString &program, const QStringList &arguments, int timeoutMs = 60000, QString *output = nullptr);

} // namespace testing_support
