#pragma once

// The meeting service's recordings: the three recording calls (status for
// everybody, start and stop for presenters), one recorder a meeting while it
// records, and the recordings directory served to playback: the command
// scripts over HTTP at /streams/<event key>/<session id>/, the recorded
// streams over RTMP by the media server's recordings application.

#include "platform/device/Scheduler.h"

#include <QObject>
#include <QString>

#include <map>
#include <memory>

class QHttpServer;

namespace service {

class ClientSession;
class MediaServer;
class MeetingRecorder;
struct IncomingCall;
struct MeetingRoom;

class Recordings : public QObject
{
    Q_OBJECT
public:
    // Between a start and the recording's first command, while "recordingStartPending" is set.
    static constexpr int kStartUpMs = 1500;

    Recordings(MediaServer &server, device::Scheduler &scheduler, QString root, QObject *parent = nullptr);
    ~Recordings() override;

    QString root() const { return m_root; }
    // root/<event key>/<session id>, or empty for a key or id that cannot be a folder name.
    QString folderOf(const QString &eventKey, const QString &sessionId) const;
    bool hasRecording(const QString &eventKey, const QString &sessionId) const;
    bool isRecording(const MeetingRoom &room) const { return m_recorders.contains(&room); }

    void addRoutes(QHttpServer &server);

    // Starts or stops recording a meeting, as the calls do; false when it cannot.
    bool start(MeetingRoom &room, bool overwrite);
    void stop(MeetingRoom &room);

private:
    void status(ClientSession &session, const IncomingCall &call);
    void record(ClientSession &session, const IncomingCall &call);
    void stopCall(ClientSession &session, const IncomingCall &call);
    void begin(MeetingRoom &room, bool overwrite);
    void announce(MeetingRoom &room, bool recording);

    MediaServer &m_server;
    device::Scheduler &m_scheduler;
    QString m_root;
    std::map<const MeetingRoom *, std::unique_ptr<MeetingRecorder>> m_recorders;
    std::map<const MeetingRoom *, bool> m_starting;
};

} // namespace service
