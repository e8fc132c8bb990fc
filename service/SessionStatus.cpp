/*
 * Registers the remote call that lets a presenter leave a web address behind for the attendees.
 * Role, length and scheme are checked in turn, and an address that passes goes into a slot of the
 * room's main shared object, whose subscribers then hear of it.
 */
#include "SessionStatus.h"

#include "MediaServer.h"
#include "ServiceLog.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace service {

namespace {

constexpr qsizetype kMaxAddressLength = 2048;

const QString kMain = QString::fromLatin1(MeetingRoom::kMainSharedObject);

// A missing argument reads as an undefined value, so a handler need not count them first.
amf::Value argument(const IncomingCall &call, size_t index)
{
    const auto &args = call.command.arguments;
    return index < args.size() ? args[index] : amf::Value();
}

// The room of a presenter's session; none (and a logged refusal) for anybody else.
MeetingRoom *presentersRoom(MediaServer &server, ClientSession &session, QStringView method)
{
    if (!session.isPresenter()) {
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
        // A text of exactly 2048 characters still passes; a longer one is dropped before it is
        // parsed.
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
}

} // namespace service
