#pragma once

// One scripted participant of the demo meeting: a real RTMP client of the
// service's own media server, on loopback, so that the meeting sees it as it
// sees a person. It joins, comes back on its own after a dropped connection
// or a server that misbehaves, and offers the acts the demo's script is made
// of: chatting, setting its mood and calling the server; the webcam and the
// slides ride on its connection and its main shared object.

#include "platform/amf/Value.h"
#include "platform/device/Scheduler.h"
#include "platform/rtmp/ClientObject.h"
#include "platform/rtmp/Connection.h"
#include "platform/rtmp/SharedObject.h"

#include <QObject>
#include <QUrl>

#include <memory>

namespace service {

class ScriptedParticipant : public QObject
{
    Q_OBJECT
public:
    struct Person
    {
        QString name;
        QString email;
        double attendeeId = 0;
        bool presenter = false;
    };

    // Joins the meeting at `meeting` (rtmp://host:port/application) once started.
    ScriptedParticipant(device::Scheduler &scheduler, Person person, QUrl meeting, QObject *parent = nullptr);
    ~ScriptedParticipant() override;

    void start();

    const Person &person() const { return m_person; }
    bool isJoined() const { return m_joined; }
    // The id the attendee list gave it in this visit.
    double uniqueId() const { return m_uniqueId; }
    rtmp::Connection &connection() { return *m_connection; }
    // The meeting's main shared object while it is in the meeting; null else.
    rtmp::SharedObject *mainObject() const { return m_main.get(); }

    // A chat line to everybody.
    void say(const QString &text);
    // A mood, by its status number in the attendee list.
    void setMood(int status);
    // A call of the server that wants an answer; `onResult` runs only while `context` lives.
    void call(const QString &method, std::vector<amf::Value> arguments, QObject *context,
              rtmp::Connection::ResultHandler onResult);

Q_SIGNALS:
    // In the meeting, with its id known and the main shared object asked for.
    void joined();
    // Out of it again; it comes back by itself.
    void left();

private:
    class AnswerAll;

    void connectNow();
    void onStatus(const amf::Value &info);
    void onServerCall(const QString &method, const std::vector<amf::Value> &arguments);
    void leave(const QString &why);

    device::Scheduler &m_scheduler;
    Person m_person;
    QUrl m_meeting;
    std::unique_ptr<AnswerAll> m_client;
    std::unique_ptr<rtmp::Connection> m_connection;
    std::unique_ptr<rtmp::SharedObject> m_main;
    bool m_connected = false;
    bool m_joined = false;
    double m_uniqueId = 0;
    int m_retryMs = 0;
    int m_failures = 0;
    device::Scheduler::TimerId m_retry = 0;
};

} // namespace service
