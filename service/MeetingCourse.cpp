// The media server's side of a meeting's course: who may end it, how it
// ends for everybody, how single participants are sent away or asked to
// act, and what a client may ask about its own line.

#include "MediaServer.h"
#include "MeetingDirectory.h"
#include "ServiceLog.h"
#include "SpeedTest.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace service {
namespace {

bool samePerson(const ClientIdentity &a, const ClientIdentity &b)
{
    return a.screenName.trimmed() == b.screenName.trimmed() &&
        a.email.trimmed().compare(b.email.trimmed(), Qt::CaseInsensitive) == 0;
}

// "getStats" reports rates in kilobits per second, averaged since the connect.
double kbps(qint64 bytes, qint64 ms) { return ms > 0 ? std::round(double(bytes) * 8 / double(ms)) : 0.0; }

} // namespace

void MediaServer::registerMeetingCalls()
{
    SpeedTest::registerCalls(m_calls);

    m_calls.add(u"getStats"_s, [this](ClientSession &session, const IncomingCall &call) {
        const ClientSession::Counters &c = session.counters();
        const qint64 ms = m_scheduler.now() - c.connectedAt;
        session.reply(call,
                      amf::Value::object({{u"ping_rtt"_s, std::max(0.0, c.roundTripMs)},
                                          // The server drops nothing it was given: a slow client backs up instead.
                                          {u"msg_dropped"_s, 0.0},
                                          {u"bw_out"_s, kbps(c.bytesOut, ms)},
                                          {u"bw_in"_s, kbps(c.bytesIn, ms)}}));
    });

    // The server's clock: its time and its zone's offset in minutes, west of Greenwich positive.
    m_calls.add(u"client_getServerTime"_s, [](ClientSession &session, const IncomingCall &call) {
        const QDateTime now = QDateTime::currentDateTime();
        session.reply(call,
                      amf::Value::object({{u"serverTime"_s, amf::Value::date(double(now.toMSecsSinceEpoch()))},
                                          {u"serverTimeZoneOffset"_s, -now.offsetFromUtc() / 60}}));
    });

    // A participant's own application log, sent from its log viewer for support
    // to read: it goes into the service's log, each line marked with who sent it.
    m_calls.add(u"client_storeLog"_s, [](ClientSession &session, const IncomingCall &call) {
        const amf::Value text = call.command.arguments.empty() ? amf::Value() : call.command.arguments.front();
        if (!text.isString()) {
            session.fail(call, u"The log must be a text."_s);
            return;
        }
        const QStringList lines = text.stringValue().split(u'\n', Qt::SkipEmptyParts);
        const QString sender = session.identity().screenName + u" <"_s + session.identity().email + u'>';
        qCInfo(lcService).noquote() << "application log of" << sender << "with" << lines.size() << "lines";
        for (const QString &line : lines)
            qCInfo(lcService).noquote() << u"  | "_s + line;
        session.reply(call, amf::Value(true));
    });

    m_calls.add(u"client_SetSessionStatus"_s, [this](ClientSession &session, const IncomingCall &call) {
        const MeetingRoom *r = room(session);
        const amf::Value status = call.command.arguments.empty() ? amf::Value() : call.command.arguments.front();
        if (!r || status.toNumber() != MeetingRoom::kCompleted) {
            session.fail(call, u"Only the end of the meeting can be set."_s);
            return;
        }
        if (!session.isPresenter()) {
            qCInfo(lcServiceRtmp) << session.peerName() << "is no presenter and may not end the meeting";
            session.fail(call, u"Only a presenter can end the meeting."_s);
            return;
        }
        session.reply(call, amf::Value::null());
        endMeeting(r->eventKey);
    });
}

void MediaServer::closeDuplicates(MeetingRoom &room, const ClientSession &newcomer)
{
    // The same name and address signing in again is somebody sharing an account, or
    // the same person on a second device: the newer sign-in wins.
    for (const QPointer<ClientSession> &older : std::vector(room.sessions)) {
        if (!older || older == &newcomer || older->state() != ClientSession::State::Connected ||
            !samePerson(older->identity(), newcomer.identity()))
            continue;
        qCInfo(lcServiceRtmp) << older->peerName() << "is replaced by a second sign-in of"
                              << newcomer.identity().screenName;
        older->call(u"ncDuplicateClose"_s, {});
        older->closeLater(m_settings.endGraceMs, u"signed in again elsewhere"_s);
    }
}

bool MediaServer::endMeeting(const QString &eventKey)
{
    Meeting *meeting = m_meetings.find(eventKey);
    if (!meeting)
        return false;
    if (meeting->state == Meeting::State::Ended)
        return true; // ending it again announces nothing more
    meeting->state = Meeting::State::Ended;
    qCInfo(lcServiceRtmp) << "the meeting" << eventKey << "ends";
    for (const auto &[app, r] : m_rooms) {
        if (r->eventKey != eventKey)
            continue;
        // The status first, so that a client that loses the line knows the meeting is over.
        r->setMainSlot(u"session_status_id"_s, MeetingRoom::kCompleted);
        const amf::Value endUrl = r->mainSlot(u"end_url"_s);
        for (const QPointer<ClientSession> &session : r->sessions) {
            if (!session || session->state() != ClientSession::State::Connected)
                continue;
            session->call(u"ncEndPresentation"_s, {endUrl.isUndefined() ? amf::Value(QString()) : endUrl});
            session->closeLater(m_settings.endGraceMs, u"the meeting ended"_s);
        }
    }
    return true;
}

std::vector<ClientSession *> MediaServer::participants(const QString &eventKey, const QString &who) const
{
    std::vector<ClientSession *> found;
    for (const auto &[app, r] : m_rooms) {
        if (r->eventKey != eventKey)
            continue;
        for (const QPointer<ClientSession> &session : r->sessions) {
            if (session && session->state() == ClientSession::State::Connected &&
                (session->identity().screenName == who || QString::number(session->uniqueId(), 'f', 0) == who))
                found.push_back(session);
        }
    }
    return found;
}

int MediaServer::removeParticipants(const QString &eventKey, const QString &who, Removal how)
{
    const std::vector<ClientSession *> removed = participants(eventKey, who);
    for (ClientSession *session : removed) {
        session->call(how == Removal::Kicked ? u"ncDisconnectUser"_s : u"ncIdleClose"_s, {});
        // A removed client closes by itself; one that does not is hung up.
        session->closeLater(m_settings.endGraceMs, how == Removal::Kicked ? u"removed"_s : u"idle"_s);
    }
    return int(removed.size());
}

int MediaServer::raiseEvent(const QString &eventKey, const QString &who, const QString &type)
{
    const std::vector<ClientSession *> sessions = participants(eventKey, who);
    for (ClientSession *session : sessions)
        session->call(u"serverFunctionDispatcher"_s, {amf::Value(type), amf::Value::null()});
    return int(sessions.size());
}

} // namespace service
