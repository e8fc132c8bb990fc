// What the server sends on a connection: answers to our calls, its own
// calls on the client object, status, and the messages of streams and shared
// objects, each passed to its owner.

#include "platform/rtmp/Connection.h"

#include "platform/rtmp/Logging.h"
#include "platform/rtmp/SharedObject.h"
#include "platform/rtmp/SharedObjectMessage.h"
#include "platform/rtmp/Stream.h"

using namespace Qt::StringLiterals;

namespace rtmp {

// Sorts a message by type and hands it to its owner. One that cannot be decoded is logged and
// skipped, and the connection stays up. Each case returns right after the hand-over, since the
// receiver may have ended or deleted the connection.
void Connection::onMessage(const Message &message)
{
    switch (message.type) {
    case MessageType::Command:
    case MessageType::CommandAmf3: {
        QString error;
        const auto command = decodeCommand(message, &error);
        if (!command) {
            qCWarning(lcRtmp) << "skipped a command that cannot be read:" << error;
            return;
        }
        onCommand(*command, message);
        return;
    }
    case MessageType::Data:
    case MessageType::DataAmf3: {
        QString error;
        const auto data = decodeData(message, &error);
        if (!data) {
            qCWarning(lcRtmp) << "skipped a data message that cannot be read:" << error;
            return;
        }
        onDataMessage(*data, message);
        return;
    }
    case MessageType::SharedObject:
    case MessageType::SharedObjectAmf3: {
        QString error;
        auto so = decodeSharedObject(message, &error);
        if (!so) {
            qCWarning(lcRtmp) << "skipped a shared-object message that cannot be read:" << error;
            return;
        }
        // Entries are weak pointers, so an object that has gone reads as null and is treated like
        // an unknown name.
        const auto found = m_sharedObjects.find(so->name);
        if (found == m_sharedObjects.end() || !found->second) {
            qCDebug(lcRtmp) << "shared-object message for" << so->name << "which is not in use";
            return;
        }
        found->second->receive(std::move(*so));
        return;
    }
    case MessageType::Audio:
    case MessageType::Video:
    case MessageType::Aggregate: {
        const auto found = m_streams.find(message.streamId);
        if (found != m_streams.end() && found->second)
            found->second->receiveMedia(message);
        return;
    }
    case MessageType::UserControl: {
        const auto event = UserControl::decode(message.payload);
        if (!event)
            return;
        // The stream is named in the event itself, not by the stream id of the message.
        const auto found = m_streams.find(event->value);
        if (found != m_streams.end() && found->second)
            found->second->receiveUserControl(*event);
        return;
    }
    default:
        return;
    }
}

// Answers and onStatus are taken in every state, as the answer to connect comes before Connected;
// other names are calls on the client object and need that state.
void Connection::onCommand(const Command &command, const Message &message)
{
    if (command.name == u"_result" || command.name == u"_error") {
        const auto found = m_pending.find(command.transactionId);
        // Id 0 marks a call that asked for no answer.
        if (found == m_pending.end() || command.transactionId == 0) {
            qCDebug(lcRtmp) << "dropped an answer to no pending call:" << command.transactionId;
            return;
        }
        // Moved out and erased before a handler runs, so that the handler may call again or close,
        // and end() cannot fault the same call a second time.
        PendingCall call = std::move(found->second);
        m_pending.erase(found);
        device::cancelTimer(m_scheduler, call.timer);
        // Internal calls get the whole command and tell _result from _error themselves; the others
        // get just the first argument, or a default value when there is none.
        if (call.internal) {
            call.internal(command);
            return;
        }
        const amf::Value value = command.arguments.empty() ? amf::Value() : command.arguments.front();
        if (!call.context)
            return;
        if (command.name == u"_result") {
            if (call.onResult)
                call.onResult(value);
        } else if (call.onFault) {
            call.onFault(value);
        }
        return;
    }
    if (command.name == u"onStatus") {
        const amf::Value details = command.arguments.empty() ? amf::Value::object() : command.arguments.front();
        // Stream 0 is the connection itself; a status for an unknown stream is dropped.
        if (message.streamId != 0) {
            const auto found = m_streams.find(message.streamId);
            if (found != m_streams.end() && found->second)
                found->second->receiveStatus(details);
            return;
        }
        emitStatus(details);
        return;
    }
    if (m_state != State::Connected)
        return;
    answerServerCall(command, message.streamId);
}

void Connection::onDataMessage(const DataMessage &data, const Message &message)
{
    if (message.streamId != 0) {
        const auto found = m_streams.find(message.streamId);
        if (found != m_streams.end() && found->second)
            found->second->receiveData(data, message.timestamp);
        return;
    }
    if (m_state != State::Connected)
        return;
    // A one-way call: no transaction, nothing to answer.
    answerServerCall(Command{data.name, 0, amf::Value::null(), data.arguments}, 0);
}

// Runs the server's call and answers on the same stream under the same transaction id. Without a
// client, or once its context has gone, every call is treated as a missing method. With
// transaction 0 nothing is sent back, whether the method exists or not.
void Connection::answerServerCall(const Command &command, quint32 streamId)
{
    QPointer<Connection> alive(this);
    std::optional<amf::Value> result;
    if (m_client && m_clientContext)
        result = m_client->invoke(command.name, command.arguments);
    // The method may have deleted the connection. If it only closed it, sendMessage() drops the
    // answer.
    if (!alive)
        return;
    if (!result) {
        qCWarning(lcRtmp) << "the server called" << command.name << "which the client does not have";
        if (command.transactionId != 0) {
            sendCommand(Command{u"_error"_s,
                                command.transactionId,
                                amf::Value::null(),
                                {statusInfo(u"error"_s,
                                            QString::fromUtf16(StatusCode::CallFailed),
                                            u"Method not found (%1)."_s.arg(command.name))}},
                        ValueEncoding::Amf3,
                        streamId);
        }
        return;
    }
    if (command.transactionId != 0)
        sendCommand(
            Command{u"_result"_s, command.transactionId, amf::Value::null(), {*result}}, ValueEncoding::Amf3, streamId);
}

void Connection::registerStream(quint32 id, Stream *stream) { m_streams[id] = stream; }

// Removes the entry just when it still points to this stream. If a second stream has been
// registered under id 1 since, the first one leaving must not cut it off.
void Connection::unregisterStream(quint32 id, const Stream *stream)
{
    const auto found = m_streams.find(id);
    if (found != m_streams.end() && found->second == stream)
        m_streams.erase(found);
}

// One object per name: a later one with the same name replaces the entry and gets the messages.
void Connection::registerSharedObject(SharedObject *so) { m_sharedObjects[so->name()] = so; }

void Connection::unregisterSharedObject(const SharedObject *so)
{
    const auto found = m_sharedObjects.find(so->name());
    if (found != m_sharedObjects.end() && found->second == so)
        m_sharedObjects.erase(found);
}

} // namespace rtmp
