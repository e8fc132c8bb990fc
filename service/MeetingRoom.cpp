#include "MeetingRoom.h"

#include "ClientSession.h"
#include "MeetingDirectory.h"

using namespace Qt::StringLiterals;

namespace service {

MeetingRoom::MeetingRoom(QString app, const Meeting &meeting) : app(std::move(app)), eventKey(meeting.eventKey)
{
    // What a client reads first of its meeting. The attendee list and the phone bridge
    // add the audio and caller slots, and features their own as they are used.
    setMainSlot(u"session_id"_s, meeting.sessionId.toDouble());
    setMainSlot(u"session_status_id"_s, kActive);
    setMainSlot(u"meeting_title"_s, meeting.title);
    setMainSlot(u"presenter_name"_s, QString());
    setMainSlot(u"end_url"_s, QString());
    setMainSlot(u"isAccountFree"_s, false);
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
    const auto count = std::count_if(sessions.begin(), sessions.end(), [](const QPointer<ClientSession> &s) {
        return s && s->state() == ClientSession::State::Connected;
    });
    if (mainSlot(u"totalWebAttendeeCount"_s).toNumber() != double(count))
        setMainSlot(u"totalWebAttendeeCount"_s, double(count));
}

} // namespace service
