#pragma once

// Plays the page that hosts a presenter's client, and the capture applet in
// it: it reads the client's host commands on the client's standard output,
// answers on its standard input, and publishes "the screen" with ffmpeg on
// the meeting's media server, as the applet would.

#include "ClientProcess.h"

#include <QJsonObject>
#include <QProcess>
#include <QSize>
#include <QStringList>

#include <vector>

namespace testing_support {

class AppletHost
{
public:
    struct Screen
    {
        QSize size{1920, 1080};
        QString codec = QStringLiteral("libx264"); // or "flashsv", Screen Video
        QString fileType = QStringLiteral("flv");
    };
    enum class Answer { Publish, FailToConnect };

    AppletHost(ClientProcess &client, quint16 rtmpPort, QString sessionPath, Screen screen);
    ~AppletHost();

    // The lavfi source of the shared screen; also what a viewer must see.
    QString source() const;
    void setAnswer(Answer answer) { m_answer = answer; }

    void invoke(const QString &callback, const QJsonValue &argument = QJsonValue::Undefined);
    // Everything the client has sent so far.
    const std::vector<QJsonObject> &received() const { return m_received; }
    bool sawCommand(const QString &name) const;
    bool publishing() const { return m_ffmpeg.state() != QProcess::NotRunning; }
    // Reports that the applet's connection dropped while it shares.
    void loseConnection();

private:
    void readLines();
    void handle(const QJsonObject &message);
    void publish(const QString &ordinal);
    void stopPublishing();

    ClientProcess &m_client;
    quint16 m_port;
    QString m_sessionPath; // "KEY/SESSION" of the meeting's media-server address
    Screen m_screen;
    Answer m_answer = Answer::Publish;
    QByteArray m_pending;
    std::vector<QJsonObject> m_received;
    QProcess m_ffmpeg;
};

} // namespace testing_support
