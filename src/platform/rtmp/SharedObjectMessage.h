#pragma once

// The body of a shared-object message (types 19 and 16): the object's name,
// version and flags, then a run of events. One AMF reader walks the whole
// body, since some servers share reference tables across its events.

#include "platform/amf/Value.h"
#include "platform/rtmp/Message.h"

#include <optional>
#include <utility>
#include <vector>

namespace rtmp {

namespace SharedObjectEventType {
enum : quint8 {
    Use = 1,
    Release = 2,
    RequestChange = 3,
    Change = 4,
    Success = 5,
    SendMessage = 6,
    Status = 7,
    Clear = 8,
    Remove = 9,
    RequestRemove = 10,
    UseSuccess = 11,
};
}

struct SharedObjectEvent
{
    quint8 type = 0;
    std::vector<std::pair<QString, amf::Value>> changes; // request change, change
    std::vector<QString> keys;                           // success, removed, request remove
    QString handler;                                     // send message
    std::vector<amf::Value> arguments;                   // send message
    QString code, level;                                 // status
};

struct SharedObjectMessage
{
    QString name;
    quint32 version = 0;
    bool persistent = false;
    std::vector<SharedObjectEvent> events; // unknown event types are left out
};

std::optional<SharedObjectMessage> decodeSharedObject(const Message &message, QString *error = nullptr);
// Type 16 with its leading 00, values behind AMF3 switches; or, for a peer
// that speaks AMF0, type 19 with AMF0 values.
Message encodeSharedObject(const SharedObjectMessage &so, bool amf3 = true);

} // namespace rtmp
