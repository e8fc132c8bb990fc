/*
 * Registers the call that invites people to a meeting: it fails when the first argument is absent
 * or blank, and is otherwise answered with true.
 */
#include "Invitations.h"

#include "MediaServer.h"
#include "ServiceLog.h"

using namespace Qt::StringLiterals;

namespace service {

void addInvitationCall(MediaServer &server)
{
    server.registry().add(u"client_inviteOtherUsers"_s, [](ClientSession &session, const IncomingCall &call) {
        const auto &args = call.command.arguments;
        const QString addresses = args.empty() ? QString() : args[0].toString().trimmed();
        if (addresses.isEmpty()) {
            session.fail(call, u"no addresses given"_s);
            return;
        }
        // The count serves the log only: a single comma makes commas the separator, otherwise
        // spaces are.
        qCInfo(lcService) << session.identity().screenName << "invites"
                          << addresses.split(addresses.contains(u',') ? u',' : u' ').size() << "people";
        session.reply(call, amf::Value(true));
    });
}

} // namespace service
