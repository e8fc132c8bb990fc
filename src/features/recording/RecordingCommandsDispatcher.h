#pragma once

// Replays a recorded meeting's commands in step with the player's clock:
// each command whose time has come is written into the main shared object's
// in-memory store and, on the next frame, raised on the bus as the event of
// its name, so that the live views redraw as in the meeting. A seek replays
// from the first command up to the target, leaving out webcams, screen
// shares and polls that were over by then, after the views have cleared
// themselves. The player's stop rewinds the replay to the first command; the
// next play then redraws the views as a seek to where it starts would.

#include "features/recording/RecordingCommand.h"

#include "platform/composition/Player.h"

#include <QObject>
#include <QPointer>
#include <QSet>

#include <limits>
#include <optional>

namespace device {
class Scheduler;
}

namespace recording {

class RecordingCommandsDispatcher : public QObject
{
    Q_OBJECT
public:
    // The bus asks nobody's priority; this is the one the replay asks for.
    static constexpr int ON_SEEK_COMMANDS_PRIORITY = 100;

    // `script` is kept by reference and must outlive the replay; `player` may be none.
    RecordingCommandsDispatcher(const RecordingScript &script, device::Scheduler &scheduler,
                                composition::Player *player, QObject *parent = nullptr);
    ~RecordingCommandsDispatcher() override;

    void executeRecordingCommand(const RecordingCommand &command);

    // What the bus and the player deliver, public for the playback bar's tests.
    void onTimeChange(double seconds);
    void onSeek(double seconds);
    void onPlayerStopped();

    qsizetype nextIndex() const { return m_next; }
    bool isSeeking() const { return m_seeking; }

private:
    enum class Pass { Play, Seek };
    void pass(double until, Pass kind);
    void run(const RecordingCommand &command);
    // Which commands of [from, to) a seek leaves out, by the rules for starts and stops.
    std::vector<bool> skippedInSeek(qsizetype from, qsizetype to) const;
    void flush();

    const RecordingScript &m_script;
    device::Scheduler &m_scheduler;
    QPointer<composition::Player> m_player;
    qsizetype m_next = 0;
    double m_stopTime = 0;
    const RecordingCommand *m_heldDocument = nullptr;
    const RecordingCommand *m_rememberedPage = nullptr;
    bool m_seeking = false;
    bool m_replayAfterStop = false; // the player stopped after the replay had run
    // Events waiting for the next frame, in the order their commands ran.
    std::vector<std::pair<QString, amf::Value>> m_queued;
    quint64 m_frame = 0;
    quint64 m_generation = 0; // counts seeks
    // Slots the replay has written, which a seek takes back before it replays.
    QSet<QString> m_written;
};

} // namespace recording
