#pragma once

// Turns a recorded meeting's command script into a running playback: loads
// the script, closes the screen shares that the recording left open, picks
// the track factory of the recording's version to build the media
// composition, announces "onRecordingInit" to the playback bar and starts
// the command replay. A script that cannot be had or a version that cannot
// be played is told to the participant in a message box.

#include "features/recording/RecordingCommand.h"
#include "features/recording/TrackBuild.h"

#include <QObject>

#include <memory>

namespace device {
class Scheduler;
}
namespace web {
class HttpClient;
}

namespace recording {

class RecordingCommandsDispatcher;
class RecordingScriptUtility;

class RecordingPlaybackLogic : public QObject
{
    Q_OBJECT
public:
    static constexpr QStringView VERSION_TITLE = u"Cannot play the recording";

    RecordingPlaybackLogic(device::Scheduler &scheduler, TrackBuild tracks, QObject *parent = nullptr);
    ~RecordingPlaybackLogic() override;

    // Makes the loader from the launch values and waits for its script.
    void init();

    // The playback of the current model, when one runs.
    static RecordingPlaybackLogic *current();
    // Whether the loaded script holds chat lines, or a meeting title; false before it has loaded.
    static bool hasRecordedChatCommands();
    static bool hasMeetingTitle();

    // The script as the replay and the playback bar read it; empty until loaded.
    const RecordingScript &recordingScriptArray() const { return m_script; }
    int recordingPlaybackVersion() const { return m_version; }
    // The display of the built composition, if it has one.
    QObject *rootContainer() const { return m_tracks.rootContainer ? m_tracks.rootContainer() : nullptr; }
    RecordingScriptUtility *oRSU() const { return m_loader; }
    RecordingCommandsDispatcher *oCommandDispatcher() const { return m_dispatcher; }

    // What follows a loaded script; public for tests that hand a script in.
    void onScriptLoaded(RecordingScript script);

    // Inserts a screen-share stop in front of every start that follows an open
    // one and in front of the end when a share is still open.
    static void closeOpenScreenShares(RecordingScript &script, double sessionId);
    // The argument of the last "recordingPlaybackVersion", or 1 without one; NaN when it is no number.
    static double playbackVersion(const RecordingScript &script);

Q_SIGNALS:
    // The playback is built and its replay runs.
    void started();

private:
    device::Scheduler &m_scheduler;
    std::unique_ptr<web::HttpClient> m_http;
    TrackBuild m_tracks;
    RecordingScriptUtility *m_loader = nullptr;
    RecordingCommandsDispatcher *m_dispatcher = nullptr;
    RecordingScript m_script;
    RecordingScript m_trackItems;
    int m_version = 1;
    bool m_hasChat = false;
    bool m_hasTitle = false;
};

} // namespace recording
