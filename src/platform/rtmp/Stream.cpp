/*
 * Runs one media stream over a shared connection, from asking the server for an id to giving it
 * back. Outgoing messages pass through one gate that sends them, queues them while the id is
 * awaited, or drops them once the stream is unusable. When the id arrives, the queue is stamped
 * with it and sent in order before readiness is announced. Incoming messages are handed in by the
 * connection and become signals, with aggregates split into their parts first.
 */
#include "platform/rtmp/Stream.h"

#include "platform/rtmp/Connection.h"
#include "platform/rtmp/Logging.h"

#include <QPointer>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace rtmp {

Stream::Stream(Connection &connection, QObject *parent) : QObject(parent), m_connection(&connection) { create(); }

Stream::~Stream()
{
    // The connection is held by a guarded pointer, so a stream that outlives it sends nothing
    // here.
    if (m_connection && m_id && !m_deleted)
        deleteStream();
}

void Stream::create()
{
    if (!m_connection || !m_connection->connected()) {
        qCWarning(lcRtmp) << "a stream needs a connection that is up";
        if (m_connection) {
            // Reported later, so that whoever made the stream can hear it.
            m_connection->scheduler().after(this, 0, [this] {
                Q_EMIT status(
                    statusInfo(u"error"_s, QString::fromUtf16(StatusCode::CallFailed), u"the connection is not up"_s));
            });
        }
        return;
    }
    m_creating = true;
    // The answer can come after the stream is gone, so the callback tests this pointer before it
    // touches a member.
    QPointer<Stream> self(this);
    m_connection->sendInternalCall(u"createStream"_s, {}, [this, self](const Command &answer) {
        if (!self)
            return;
        m_creating = false;
        const amf::Value id = answer.arguments.empty() ? amf::Value() : answer.arguments.front();
        // Accepts only a _result whose first argument is a number from 1 to 0xFFFFFF. An _error
        // with an info object passes that object on as the status; a _result with id 0 gets the
        // status built here, as a number is no container.
        if (answer.name != u"_result" || !id.isNumber() || id.toNumber() < 1 || id.toNumber() > 0xFFFFFF) {
            m_waiting.clear();
            Q_EMIT status(answer.arguments.empty() || !answer.arguments.front().isContainer()
                              ? amf::Value::object({{u"level"_s, u"error"_s},
                                                    {u"code"_s, QString::fromUtf16(StatusCode::CallFailed)},
                                                    {u"description"_s, u"createStream failed"_s}})
                              : answer.arguments.front());
            return;
        }
        if (!m_connection)
            return;
        m_id = quint32(id.toNumber());
        m_connection->registerStream(m_id, this);
        // The queue is moved out before the loop, so m_waiting is already empty while the messages
        // are sent.
        for (Message &message : std::exchange(m_waiting, {})) {
            // This message was encoded while m_id was still 0, so the id is written over the four
            // bytes that follow the two-byte event type.
            if (message.type == MessageType::UserControl) {
                // The buffer length travels on stream 0 and names this stream inside.
                qToBigEndian<quint32>(m_id, message.payload.data() + 2);
            } else {
                message.streamId = m_id;
            }
            m_connection->sendMessage(message);
        }
        // Comes after the queue, so that what a handler sends follows the earlier commands.
        Q_EMIT ready();
    });
}

// With no id and no createStream call pending, as after a failed creation, the message is dropped
// without a report.
void Stream::sendNow(const Message &message)
{
    if (m_deleted || !m_connection)
        return;
    if (!m_id) {
        if (m_creating)
            m_waiting.push_back(message);
        return;
    }
    Message copy = message;
    copy.streamId = m_id;
    m_connection->sendMessage(copy);
}

// Transaction id 0 means that no answer is expected; results come back as status messages.
void Stream::command(const QString &name, std::vector<amf::Value> arguments)
{
    sendNow(encodeCommand(Command{name, 0, amf::Value::null(), std::move(arguments)},
                          ValueEncoding::Amf0Scalars,
                          m_id,
                          MessageType::CommandAmf3));
}

void Stream::play(const QString &name, double startMs, double lengthMs)
{
    // Does not go through sendNow(), which would stamp the stream's id on a message that belongs
    // on stream 0. It is sent or queued ahead of the play command, so the server knows the buffer
    // length when it starts.
    const Message buffer = UserControl::encode({UserControl::SetBufferLength, m_id, m_bufferMs});
    if (m_id && m_connection)
        m_connection->sendMessage(buffer);
    else if (m_creating)
        m_waiting.push_back(buffer);
    std::vector<amf::Value> arguments{name, startMs};
    // A length of 0 is sent; only a negative one is left out. The defaults give two arguments, the
    // name and -2000.
    if (lengthMs >= 0)
        arguments.emplace_back(lengthMs);
    command(u"play"_s, std::move(arguments));
}

void Stream::publish(const QString &name, const QString &type) { command(u"publish"_s, {name, type}); }
void Stream::seek(double ms) { command(u"seek"_s, {ms}); }
void Stream::pause(bool paused, double ms) { command(u"pause"_s, {paused, ms}); }
void Stream::receiveAudio(bool on) { command(u"receiveAudio"_s, {on}); }
void Stream::receiveVideo(bool on) { command(u"receiveVideo"_s, {on}); }
void Stream::closeStream() { command(u"closeStream"_s, {}); }

void Stream::deleteStream()
{
    if (m_deleted)
        return;
    if (m_id && m_connection) {
        // Sent on stream 0 with the id as its argument, and before the stream is unregistered from
        // the connection.
        m_connection->sendCommand(
            Command{u"deleteStream"_s, 0, amf::Value::null(), {double(m_id)}}, ValueEncoding::Amf0Scalars, 0);
        m_connection->unregisterStream(m_id, this);
    }
    m_deleted = true;
    m_waiting.clear();
}

void Stream::sendAudio(quint32 timestamp, const QByteArray &payload)
{
    sendNow(Message{MessageType::Audio, m_id, timestamp, 0, payload});
}

qint64 Stream::pendingBytes() const { return m_connection ? m_connection->pendingBytes() : 0; }

void Stream::sendVideo(quint32 timestamp, const QByteArray &payload)
{
    sendNow(Message{MessageType::Video, m_id, timestamp, 0, payload});
}

void Stream::sendData(const QString &name, std::vector<amf::Value> arguments, quint32 timestamp)
{
    sendNow(encodeData(DataMessage{name, std::move(arguments)}, ValueEncoding::Amf0, m_id, timestamp));
}

// Anything other than audio or video is taken for an aggregate.
void Stream::receiveMedia(const Message &message)
{
    if (message.type == MessageType::Audio) {
        Q_EMIT audio(message.timestamp, message.payload);
        return;
    }
    if (message.type == MessageType::Video) {
        Q_EMIT video(message.timestamp, message.payload);
        return;
    }
    m_parts.clear();
    if (!splitAggregate(message, m_parts))
        qCWarning(lcRtmp) << "an aggregate message runs past its end; its last part is dropped";
    QPointer<Stream> alive(this);
    for (const Message &part : m_parts) {
        // Only audio and video parts recurse, and those return before m_parts is cleared, so the
        // list being walked here stays intact. Parts of other types, including a nested aggregate,
        // are skipped.
        if (part.type == MessageType::Audio || part.type == MessageType::Video) {
            receiveMedia(part);
        } else if (part.type == MessageType::Data || part.type == MessageType::DataAmf3) {
            if (const auto data = decodeData(part))
                receiveData(*data, part.timestamp);
        }
        // A handler may have deleted the stream, and m_parts with it, so the loop must not take
        // another step.
        if (!alive)
            return;
    }
}

void Stream::receiveStatus(const amf::Value &info) { Q_EMIT status(info); }

void Stream::receiveData(const DataMessage &message, quint32 timestamp)
{
    // Reported as a status, so that listeners find the end of playback where they find the other
    // codes. Without arguments they get an empty object.
    if (message.name == u"onPlayStatus") {
        Q_EMIT status(message.arguments.empty() ? amf::Value::object() : message.arguments.front());
        return;
    }
    Q_EMIT data(message.name, message.arguments, timestamp);
}

void Stream::receiveUserControl(const UserControl::Event &event)
{
    switch (event.event) {
    case UserControl::StreamBegin:
    case UserControl::StreamEof:
    case UserControl::StreamDry:
    case UserControl::StreamIsRecorded:
    case UserControl::BufferEmpty:
    case UserControl::BufferReady:
        Q_EMIT streamEvent(event.event);
        return;
    default:
        return;
    }
}

// Clearing the id and marking the stream deleted makes later sends do nothing and keeps the
// destructor from sending deleteStream.
void Stream::connectionLost()
{
    m_id = 0;
    m_creating = false;
    m_deleted = true;
    m_waiting.clear();
}

} // namespace rtmp
