/*
 * Fills one meeting's main shared object with its starting slots and decides which clients may
 * write to it. The constructor installs a write guard that sorts each key with writerOf and then
 * passes or refuses the client's write. The room's own writes go through setMainSlot, which
 * involves no client session, and updateAttendeeCount uses it to publish how many sessions are
 * connected.
 */
#include "MeetingRoom.h"

#include "ClientSession.h"
#include "MeetingDirectory.h"
#include "ServiceLog.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace service {

// Server keys are matched by name or by a screen share prefix, presenter keys by name only, and
// whatever is left falls to Anyone. A new slot is therefore open to every participant until its
// name is listed here: "PLScreenShare_1" gives Server, "chat_status" gives Presenter, an unlisted
// name gives Anyone.
MeetingRoom::Writer MeetingRoom::writerOf(const QString &key)
{
    static const QSet<QString> server = {
        u"presenter_name"_s,
        u"session_status_id"_s,
        u"session_id"_s,
        u"content_array"_s,
        u"autoRotate"_s,
        u"end_url"_s,
        u"audience_path"_s,
        u"isAccountFree"_s,
        u"defaultToConferenceCalling"_s,
        u"totalWebAttendeeCount"_s,
        u"totalCallerCount"_s,
        u"unmutedCallerCount"_s,
        u"meetingAudioMutingState"_s,
        u"ConferenceCallingEnabled"_s,
        u"meeting_host"_s,
        u"meeting_date"_s,
        u"meeting_time"_s,
        u"meeting_welcome_message"_s,
        u"isRecording"_s,
        u"recordingStartPending"_s,
        u"vidConfPublishing"_s,
        u"account_userid"_s,
    };
    static const QSet<QString> presenter = {
        u"entry_chimes"_s,
        u"session_locked"_s,
        u"presenter_privacy"_s,
        u"attendance_private"_s,
        u"meeting_title"_s,
        u"chat_status"_s,
        u"chat_private"_s,
        u"chat_private_participants"_s,
        u"poll_status"_s,
        u"poll_isPrivate"_s,
        u"FlexPaperSharingOn"_s,
        u"swfFile"_s,
        u"frameNum"_s,
        u"FlexPaperScroll"_s,
        u"YouTubeSharingOn"_s,
        u"YouTubeVideoID"_s,
        u"YouTubeCurrentState"_s,
        u"YouTubeTime"_s,
        u"YouTubeController"_s,
        u"YouTubeLastControlTime"_s,
    };
    // A screen share's slots name the stream everyone is shown.
    if (server.contains(key) || key.startsWith(u"PLScreenShare_") || key.startsWith(u"client_PLScreenShare_"))
        return Writer::Server;
    return presenter.contains(key) ? Writer::Presenter : Writer::Anyone;
}

MeetingRoom::MeetingRoom(QString app, const Meeting &meeting) : app(std::move(app)), eventKey(meeting.eventKey)
{
    sharedObjects.addWriteGuard([](ClientSession &from,
                                   const QString &object,
                                   const QString &key,
                                   const amf::Value &value) -> std::optional<amf::Value> {
        // Only the main shared object has slot rules; writes to other objects pass this guard
        // unchanged.
        if (object != QLatin1String(kMainSharedObject))
            return value;
        // A Server key meets neither condition below, so it is refused even when a presenter
        // writes it.
        const Writer writer = writerOf(key);
        if (writer == Writer::Anyone || (writer == Writer::Presenter && from.isPresenter()))
            return value;
        qCInfo(lcService) << from.identity().screenName << "may not write" << key << "of the main shared object";
        return std::nullopt;
    });
    // What a client reads first of its meeting. The attendee list and the phone bridge
    // add the audio and caller slots, and features their own as they are used.
    setMainSlot(u"session_id"_s, meeting.sessionId.toDouble());
    setMainSlot(u"session_status_id"_s, kActive);
    setMainSlot(u"meeting_title"_s, meeting.title);
    setMainSlot(u"presenter_name"_s, QString());
    setMainSlot(u"end_url"_s, QString());
    setMainSlot(u"isAccountFree"_s, false);
    // A locked meeting still starts with the active status above; this slot alone tells it apart.
    setMainSlot(u"session_locked"_s, meeting.state == Meeting::State::Locked);
    setMainSlot(u"presenter_privacy"_s, false);
    setMainSlot(u"entry_chimes"_s, false);
    setMainSlot(u"defaultToConferenceCalling"_s, false);
    setMainSlot(u"totalWebAttendeeCount"_s, 0);
    setMainSlot(u"totalCallerCount"_s, 0);
    setMainSlot(u"YouTubeSharingOn"_s, false);
    setMainSlot(u"YouTubeCurrentState"_s, -1); // unstarted: no video has played yet
}

void MeetingRoom::setMainSlot(const QString &key, const amf::Value &value)
{
    sharedObjects.setSlot(QString::fromLatin1(kMainSharedObject), key, value);
}

amf::Value MeetingRoom::mainSlot(const QString &key) const
{
    return sharedObjects.slot(QString::fromLatin1(kMainSharedObject), key);
}

void MeetingRoom::updateAttendeeCount()
{
    // A QPointer turns null once its session is destroyed, so that is tested before the state is
    // read. Sessions in any state but Connected are left out.
    const auto count = std::count_if(sessions.begin(), sessions.end(), [](const QPointer<ClientSession> &s) {
        return s && s->state() == ClientSession::State::Connected;
    });
    // The count is compared as a double, the type slot numbers are read in, and an unchanged count
    // causes no write.
    if (mainSlot(u"totalWebAttendeeCount"_s).toNumber() != double(count))
        setMainSlot(u"totalWebAttendeeCount"_s, double(count));
}

} // namespace service
