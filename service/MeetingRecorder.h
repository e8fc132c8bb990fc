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
#include <vector>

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
    // One recorded stream's file. A stream's timestamps count from its first message, which may
    // have come late (an encoder that starts slowly, a busy network): where the stream begins on
    // the timeline is taken from the least delayed of its messages in its first second, which are
    // held back until then.
    struct File
    {
        static constexpr double kAnchorWindow = 1.0; // seconds

        ~File() { release(); }
        // A message that arrived at `at` on the timeline; `configs` is what a decoder needs first.
        void take(const rtmp::Message &message, double at, const std::vector<rtmp::Message> &configs);
        // Writes what is held, from the start found so far.
        void release();

        FlvWriter writer;
        double origin = 0; // the timeline's time at the file's time 0
        // For a webcam segment:
        QString seat;

    private:
        quint32 fileTime(quint32 timestamp) const;

        bool started = false;
        bool anchored = false;
        quint32 firstTimestamp = 0;
        double firstAt = 0;
        double start = 0; // the timeline's time at the stream's first timestamp
        std::vector<rtmp::Message> held;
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
