#pragma once

// Records one meeting while it runs: every change of the main shared object,
// the meeting's events (webcams on and off, public chat, polls) and the
// recording's markers go into its command script with their time on the
// recording's timeline, and the live streams (the phone bridge's mix, each
// webcam segment, each screen share) are written to the recording's folder.
// Appending goes on from the end of the recording already there.

#include "CommandScript.h"
#include "FlvFile.h"
#include "SharedObjectHost.h"

#include "platform/device/Scheduler.h"
#include "platform/rtmp/Message.h"

#include <QObject>
#include <QString>

#include <map>

namespace service {

struct MeetingRoom;

class MeetingRecorder : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPlaybackVersion = 2;
    static constexpr int kSaveIntervalMs = 5000;
    static constexpr size_t kMaxCommands = 1'000'000;

    // `folder` holds the script and the streams; `earlier` is the script to append to, if any.
    MeetingRecorder(MeetingRoom &room, QString folder, QString sessionId, std::vector<RecordedCommand> earlier,
                    device::Scheduler &scheduler, QObject *parent = nullptr);
    ~MeetingRecorder() override;

    // The recording's timeline now, in seconds.
    double now() const;
    // Ends the recording: markers, files closed, the script saved.
    void stop();
    const std::vector<RecordedCommand> &commands() const { return m_commands; }
    QString scriptPath() const;

Q_SIGNALS:
    // The meeting's status became completed: nothing more happens in it.
    void meetingCompleted();

private:
    struct File
    {
        FlvWriter writer;
        double origin = 0; // the timeline's time at the file's time 0
        bool started = false;
        quint32 firstTimestamp = 0;
        double firstAt = 0;
        // For a webcam segment:
        QString seat;
        double startedAt = 0;
    };

    void add(const QString &name, const amf::Value &arguments);
    void snapshot();
    void onChange(const SharedObjectHost::Change &change);
    void onMainSlot(const QString &key, const amf::Value &value);
    void onMainMessage(const QString &handler, const std::vector<amf::Value> &arguments);
    void onPollSlot(const QString &key, const amf::Value &value);
    void startSeat(const amf::Value &record);
    void stopSeat(const QString &seat);
    void startFile(const QString &stream, const QString &path, double origin, const QString &seat = {});
    void onMedia(const QString &stream, const rtmp::Message &message);
    void onPublished(const QString &stream);
    void save();

    MeetingRoom &m_room;
    QString m_folder;
    QString m_sessionId;
    device::Scheduler &m_scheduler;
    std::vector<RecordedCommand> m_commands;
    double m_offset = 0;
    qint64 m_startedAt = 0;
    bool m_stopped = false;
    bool m_callAudioOpen = false;
    std::map<QString, File> m_files;    // by live stream name
    std::map<QString, QString> m_seats; // on-air seat -> speaker
    double m_lastShareStart = -1;
};

} // namespace service
