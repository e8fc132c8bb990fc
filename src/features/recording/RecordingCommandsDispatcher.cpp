#include "RecordingCommandsDispatcher.h"

#include "features/recording/PlayStates.h"

#include "platform/composition/Player.h"
#include "platform/device/Scheduler.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"
#include "session/SharedObjectProxy.h"

#include <QLoggingCategory>

#include <cmath>

using namespace Qt::StringLiterals;
using session::BusEvent;
using session::MeetingEvent;

namespace recording {
namespace {

Q_LOGGING_CATEGORY(lcReplay, "velmora.recording.RecordingCommandDispatcher")

session::PL_ModelLocator &model() { return *session::PL_ModelLocator::getInstance(); }

bool named(const RecordingCommand &c, QStringView name) { return c.commandName && *c.commandName == name; }

QString seatOf(const RecordingCommand &c) { return c.commandArguments[u"seat"].toString(); }

// The poll status that hides the poll window; the replay's text "1" counts.
bool hidesPoll(const RecordingCommand &c) { return c.commandArguments.toNumber() == 1; }

QString describe(const RecordingCommand &c)
{
    return c.commandName.value_or(QString()).left(100) + u" at "_s + QString::number(c.commandTime);
}

} // namespace

RecordingCommandsDispatcher::RecordingCommandsDispatcher(const RecordingScript &script, device::Scheduler &scheduler,
                                                         composition::Player *player, QObject *parent)
    : QObject(parent), m_script(script), m_scheduler(scheduler), m_player(player)
{
    session::MessageTarget *bus = model().messageTarget();
    bus->listen(MeetingEvent::ON_RECORDING_TIME_CHANGE, this, [this](const BusEvent &e) {
        if (!e.eventData().isMissing() && !e.eventData().isNull())
            onTimeChange(e.eventData().toNumber());
    });
    bus->listen(MeetingEvent::ON_RECORDING_SEEK, this, [this](const BusEvent &e) {
        onSeek(e.eventData().isNull() ? 0 : e.eventData().toNumber());
    });
    if (player) {
        connect(player, &composition::Player::playStateChanged, this, [this](composition::Player::PlayState state) {
            if (playStateName(state) == STOPPED)
                onPlayerStopped();
        });
    }
}

RecordingCommandsDispatcher::~RecordingCommandsDispatcher() = default;

void RecordingCommandsDispatcher::onTimeChange(double seconds)
{
    if (!(seconds > 0) || m_seeking)
        return;
    if (m_replayAfterStop) {
        // Played again after the end: the views still show the end. They clear
        // and redraw as for a seek, rather than take every command a second time.
        m_replayAfterStop = false;
        model().messageTarget()->dispatchEvent(
            MeetingEvent(MeetingEvent::ON_RECORDING_SEEK, true, false, amf::Value(seconds)));
        return;
    }
    pass(seconds, Pass::Play);
}

void RecordingCommandsDispatcher::onSeek(double seconds)
{
    if (m_seeking)
        return;
    if (!std::isfinite(seconds))
        seconds = 0;
    m_seeking = true;
    m_replayAfterStop = false;
    m_next = 0;
    m_stopTime = 0;
    // A page remembered from play elsewhere belongs to that place: kept, it
    // would turn the first document met after the target to a page that
    // straight play up to there never showed with it.
    m_rememberedPage = nullptr;
    // What was queued before belongs to the place left behind: the views have
    // just cleared, and the replay below redraws them. The slots the replay
    // wrote go back to unwritten, so that the views read what straight play
    // up to the target leaves in them.
    m_queued.clear();
    ++m_generation;
    if (auto *store = qobject_cast<session::SharedObjectProxy *>(model().plMainSharedObject()))
        for (const QString &name : std::as_const(m_written))
            store->setProperty(name, amf::Value());
    m_written.clear();
    pass(seconds, Pass::Seek);
    if (m_player)
        m_player->seek(qint64(std::llround(seconds * 1000)));
    m_seeking = false;
}

void RecordingCommandsDispatcher::onPlayerStopped()
{
    // The next play replays from the first command.
    m_replayAfterStop = m_replayAfterStop || m_next > 0;
    m_next = 0;
    m_stopTime = 0;
}

void RecordingCommandsDispatcher::pass(double until, Pass kind)
{
    if (kind == Pass::Play && until == m_stopTime)
        return;
    const qsizetype size = qsizetype(m_script.size());
    qsizetype end = m_next;
    while (end < size && !(m_script[end]->commandTime > until))
        ++end;
    const std::vector<bool> skipped = kind == Pass::Seek ? skippedInSeek(m_next, end) : std::vector<bool>();
    const qsizetype from = m_next;
    for (qsizetype i = from; i < end; ++i) {
        const RecordingCommand &c = *m_script[i];
        if (named(c, MeetingEvent::FLEX_PAPER_URL)) {
            m_heldDocument = &c;
            continue;
        }
        if (kind == Pass::Seek && skipped[i - from]) {
            qCDebug(lcReplay).noquote() << "SKIPPING COMMAND" << describe(c);
            continue;
        }
        run(c);
        if (named(c, MeetingEvent::FLEX_PAPER_PAGE))
            m_rememberedPage = &c;
    }
    m_next = end;
    if (m_heldDocument) {
        qCDebug(lcReplay).noquote() << u"Executing lastSWF: "_s + m_heldDocument->commandArguments.toString().left(200);
        run(*m_heldDocument);
        if (m_rememberedPage)
            run(*m_rememberedPage);
        m_heldDocument = nullptr;
        m_rememberedPage = nullptr;
    }
    if (end < size)
        m_stopTime = m_script[end]->commandTime;
    else if (end > from && size > 0)
        m_stopTime = m_script[size - 1]->commandTime;
}

std::vector<bool> RecordingCommandsDispatcher::skippedInSeek(qsizetype from, qsizetype to) const
{
    // One walk back from the target tells, for every command, what the rest of
    // the range holds: the seats stopped, whether a share stops, whether a
    // poll is hidden. A start is left out when what it started ends before the target.
    std::vector<bool> skipped(std::size_t(to - from), false);
    QSet<QString> seatsStopped;
    bool shareStops = false;
    bool pollHidden = false;
    for (qsizetype i = to - 1; i >= from; --i) {
        const RecordingCommand &c = *m_script[i];
        bool skip = false;
        if (named(c, MeetingEvent::VID_CONF_STOP_PUBLISH)) {
            seatsStopped.insert(seatOf(c));
            skip = true;
        } else if (named(c, MeetingEvent::SCREEN_SHARE_STOP)) {
            shareStops = true;
            skip = true;
        } else if (named(c, MeetingEvent::VID_CONF_START_PUBLISH) ||
                   named(c, MeetingEvent::VID_CONF_VIDEO_PLAYING_CHANGE)) {
            // A seat's video coming on brings its tile back too.
            skip = seatsStopped.contains(seatOf(c));
        } else if (named(c, MeetingEvent::SCREEN_SHARE_START)) {
            skip = shareStops;
        } else if (named(c, MeetingEvent::POLL_STATUS)) {
            pollHidden = pollHidden || hidesPoll(c);
            skip = pollHidden;
        } else if (named(c, MeetingEvent::OPEN_URL)) {
            // A link the meeting pushed was opened when it was pushed; a seek does not open it again.
            skip = true;
        }
        skipped[std::size_t(i - from)] = skip;
    }
    return skipped;
}

void RecordingCommandsDispatcher::executeRecordingCommand(const RecordingCommand &command) { run(command); }

void RecordingCommandsDispatcher::run(const RecordingCommand &command)
{
    if (!command.commandName)
        return;
    qCDebug(lcReplay).noquote() << describe(command) << (m_seeking ? "seeking" : "playing");
    const QString &name = *command.commandName;
    if (auto *store = qobject_cast<session::SharedObjectProxy *>(model().plMainSharedObject())) {
        store->setProperty(name, command.commandArguments);
        m_written.insert(name);
    }
    m_queued.emplace_back(name, command.commandArguments);
    if (!m_frame || !m_scheduler.isActive(m_frame))
        m_frame = m_scheduler.nextFrame(this, [this] { flush(); });
}

void RecordingCommandsDispatcher::flush()
{
    m_frame = 0;
    // A handler may seek, which drops what is still queued; take the queue first.
    std::vector<std::pair<QString, amf::Value>> events;
    events.swap(m_queued);
    session::MessageTarget *bus = model().messageTarget();
    const quint64 generation = m_generation;
    for (const auto &[type, data] : events) {
        // A seek inside a handler leaves the rest of this batch behind with the place it left.
        if (generation != m_generation)
            break;
        bus->dispatchEvent(MeetingEvent(type, true, false, data));
    }
}

} // namespace recording
