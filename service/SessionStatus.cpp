#include "SessionStatus.h"

#include "ChatServer.h"
#include "MediaServer.h"
#include "ServiceLog.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace service {

namespace {

constexpr int kMeetingCompleted = 3;
constexpr qsizetype kMaxAddressLength = 2048;

const QString kMain = QString::fromLatin1(MeetingRoom::kMainSharedObject);

amf::Value argument(const IncomingCall &call, size_t index)
{
    const auto &args = call.command.arguments;
    return index < args.size() ? args[index] : amf::Value();
}

// The room of a presenter's session; none (and a logged refusal) for anybody else.
MeetingRoom *presentersRoom(MediaServer &server, ClientSession &session, QStringView method)
{
    if (!ChatServer::isPresenter(session)) {
        qCWarning(lcService) << method << "refused: not a presenter";
        return nullptr;
    }
    return server.room(session);
}

} // namespace

void addSessionStatusCalls(MediaServer &server)
{
    server.registry().add(u"sendRedirectURL"_s, [&server](ClientSession &session, const IncomingCall &call) {
        MeetingRoom *room = presentersRoom(server, session, u"sendRedirectURL");
        const QString text = argument(call, 0).toString().trimmed();
        if (!room || text.size() > kMaxAddressLength)
            return;
        // Attendees' clients open it, so only a web address is kept.
        const QUrl address(text, QUrl::StrictMode);
        if (!address.isValid() || (address.scheme() != u"http" && address.scheme() != u"https")) {
            qCWarning(lcService) << "sendRedirectURL: not a web address, ignored";
            return;
        }
        room->sharedObjects.setSlot(kMain, u"end_url"_s, address.toString());
    });
    server.registry().add(u"client_SetSessionStatus"_s, [&server](ClientSession &session, const IncomingCall &call) {
        MeetingRoom *room = presentersRoom(server, session, u"client_SetSessionStatus");
        if (!room || argument(call, 0).toNumber() != kMeetingCompleted)
            return;
        if (room->sharedObjects.slot(kMain, u"session_status_id"_s).toNumber() == kMeetingCompleted)
            return;
        room->sharedObjects.setSlot(kMain, u"session_status_id"_s, kMeetingCompleted);
        const amf::Value endUrl = room->sharedObjects.slot(kMain, u"end_url"_s);
        qCInfo(lcService) << session.identity().screenName << "ended the meeting of" << room->app;
        for (const QPointer<ClientSession> &member : std::vector(room->sessions)) {
            if (member)
                member->call(u"ncEndPresentation"_s, {endUrl.isString() ? endUrl : amf::Value::null()});
        }
    });
}

} // namespace service
