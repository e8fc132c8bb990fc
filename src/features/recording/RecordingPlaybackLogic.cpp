/*
 * Prepares a loaded command script for replay and starts it. The loader's signal hands the script
 * over; open screen shares are closed, chat and title commands are noted and the version is
 * checked, after which the commands the track factory claims are collected and built into a
 * composition. Only when that succeeds is the playback announced and the dispatcher created, in
 * that order. The static queries reach the instance through the model, so other code can ask
 * without holding a pointer.
 */
#include "RecordingPlaybackLogic.h"

#include "features/recording/RecordingCommandsDispatcher.h"
#include "features/recording/RecordingScriptUtility.h"

#include "controls/CustomAlert.h"
#include "platform/composition/Player.h"
#include "platform/web/HttpClient.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"

#include <QLoggingCategory>

#include <cmath>

using namespace Qt::StringLiterals;
using session::MeetingEvent;

namespace recording {
namespace {

Q_LOGGING_CATEGORY(lcPlayback, "velmora.recording.RecordingPlaybackLogic")

session::PL_ModelLocator &model() { return *session::PL_ModelLocator::getInstance(); }

// A command without a name matches nothing, so callers need no check of their own.
bool named(const RecordingCommand &c, QStringView name) { return c.commandName && *c.commandName == name; }

constexpr QStringView kPlaybackVersion = u"recordingPlaybackVersion";
constexpr QStringView kEndRecording = u"endRecording";

} // namespace

RecordingPlaybackLogic::RecordingPlaybackLogic(device::Scheduler &scheduler, TrackBuild tracks, QObject *parent)
    : QObject(parent), m_scheduler(scheduler),
      m_http(std::make_unique<web::HttpClient>(
          scheduler, web::HttpClient::Limits{RecordingScriptUtility::kMaxScriptBytes, 30'000})),
      m_tracks(std::move(tracks))
{}

// Defaulted here and not in the header, where HttpClient is only forward-declared and the
// unique_ptr could not delete it.
RecordingPlaybackLogic::~RecordingPlaybackLogic() = default;

// A second call returns early, so there is one loader and one connection. A session id that is not
// a number is passed as NaN, which the loader writes into its path as "NaN".
void RecordingPlaybackLogic::init()
{
    if (m_loader)
        return;
    const session::PL_RootVariableVO &launch = *model().rootVariableVO();
    bool isNumber = false;
    const double sessionId = launch.presentationSessionId().toDouble(&isNumber);
    m_loader = new RecordingScriptUtility(
        launch.commandsServer(), launch.eventKey(), isNumber ? sessionId : std::nan(""), *m_http, this);
    connect(m_loader, &RecordingScriptUtility::onRecordingScriptLoad, this, [this](bool loaded) {
        if (loaded)
            onScriptLoaded(m_loader->recordingScriptArray());
    });
}

RecordingPlaybackLogic *RecordingPlaybackLogic::current()
{
    return qobject_cast<RecordingPlaybackLogic *>(model().oRecLogic());
}

bool RecordingPlaybackLogic::hasRecordedChatCommands()
{
    const RecordingPlaybackLogic *logic = current();
    return logic && logic->m_hasChat;
}

bool RecordingPlaybackLogic::hasMeetingTitle()
{
    const RecordingPlaybackLogic *logic = current();
    return logic && logic->m_hasTitle;
}

void RecordingPlaybackLogic::onScriptLoaded(RecordingScript script)
{
    closeOpenScreenShares(script, model().sessionID());
    m_script = std::move(script);
    m_hasChat = m_hasTitle = false;
    for (const auto &c : m_script) {
        m_hasChat = m_hasChat || named(*c, MeetingEvent::CHAT_MESSAGE);
        m_hasTitle = m_hasTitle || named(*c, MeetingEvent::MEETING_TITLE);
    }

    const double version = playbackVersion(m_script);
    // Whole and below a million in size, so the conversion to int cannot overflow. 3 passes; 2.5
    // and NaN do not, leave m_version at 0 and end in the message box below.
    const bool whole = std::isfinite(version) && version == std::floor(version) && std::abs(version) < 1e6;
    m_version = whole ? int(version) : 0;
    m_trackItems.clear();
    if (m_tracks.isTrackCommand && whole)
        for (const auto &c : m_script)
            if (m_tracks.isTrackCommand(*c, m_version))
                m_trackItems.push_back(c);
    if (!whole || !m_tracks.build || !m_tracks.build(m_version, m_trackItems)) {
        // Without a composition nothing would ever play: say so rather than show a still screen.
        const QString shown = std::isfinite(version) ? amf::numberToString(version) : u"unknown"_s;
        qCWarning(lcPlayback).noquote() << "no track factory for the recording's version" << shown;
        controls::CustomAlert::show(u"This recording cannot be played: its version ("_s + shown +
                                        u") is not one this application knows."_s,
                                    VERSION_TITLE.toString());
        return;
    }
    qCInfo(lcPlayback) << "playing version" << m_version << "with" << m_script.size() << "commands,"
                       << m_trackItems.size() << "of them for the media tracks";

    // The composition must exist by now: the scrub bar answers this event by fetching the player
    // and the root container.
    model().messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::ON_RECORDING_INIT));
    // Made after the bar has set itself up on the announcement.
    m_dispatcher = new RecordingCommandsDispatcher(
        m_script, m_scheduler, qobject_cast<composition::Player *>(model().trackPlayer()), this);
    Q_EMIT started();
}

// A share counts as open from its start until a stop. Starts at 10 and 20 with endRecording at 30
// and no stops give a stop and a "sharing on: false" at 19.5, just before the second start, and
// the same pair at 29.5 before the end.
void RecordingPlaybackLogic::closeOpenScreenShares(RecordingScript &script, double sessionId)
{
    const auto pairAt = [sessionId](double time) {
        return std::array{std::make_shared<RecordingCommand>(
                              time - 0.5, MeetingEvent::SCREEN_SHARE_STOP.toString(), amf::Value(sessionId), QString()),
                          std::make_shared<RecordingCommand>(
                              time - 0.5, MeetingEvent::SCREEN_SHARING_ON.toString(), amf::Value(false), QString())};
    };
    // Built anew rather than inserted in place: one pass however many shares were left open.
    RecordingScript out;
    out.reserve(script.size());
    bool open = false;
    for (auto &c : script) {
        const bool start = named(*c, MeetingEvent::SCREEN_SHARE_START);
        if (open && (start || named(*c, kEndRecording))) {
            for (auto &inserted : pairAt(c->commandTime))
                out.push_back(std::move(inserted));
            open = false;
        }
        if (start)
            open = true;
        else if (named(*c, MeetingEvent::SCREEN_SHARE_STOP))
            open = false;
        out.push_back(std::move(c));
    }
    script = std::move(out);
}

// Walks from the back, so with versions 1 and 3 in the script, in that order, 3 wins.
double RecordingPlaybackLogic::playbackVersion(const RecordingScript &script)
{
    for (auto it = script.rbegin(); it != script.rend(); ++it)
        if (named(**it, kPlaybackVersion))
            return (*it)->commandArguments.toNumber();
    return 1;
}

} // namespace recording
