// What a test makes the media server say to the clients of a meeting: calls
// and slot values of its choosing, rubbish included, so that a test can throw
// at a client what no well-behaved server sends.

#include "MediaServer.h"
#include "ServiceLog.h"

using namespace Qt::StringLiterals;

namespace service {

int MediaServer::callParticipants(const QString &eventKey, const QString &who, const std::vector<Call> &calls)
{
    const std::vector<ClientSession *> called = participants(eventKey, who);
    for (ClientSession *session : called) {
        for (const Call &call : calls)
            session->call(call.method, call.arguments);
    }
    return int(called.size());
}

bool MediaServer::writeSlots(const QString &eventKey, const QString &object,
                             const std::vector<SharedObjectHost::Slot> &slots)
{
    bool found = false;
    for (const auto &[app, r] : m_rooms) {
        if (r->eventKey != eventKey)
            continue;
        found = true;
        for (const SharedObjectHost::Slot &slot : slots) {
            if (slot.value.isUndefined())
                r->sharedObjects.removeSlot(object, slot.key);
            else
                r->sharedObjects.setSlot(object, slot.key, slot.value);
        }
    }
    qCInfo(lcServiceRtmp) << "a test wrote" << slots.size() << "slots of" << object << "in" << eventKey;
    return found;
}

} // namespace service
