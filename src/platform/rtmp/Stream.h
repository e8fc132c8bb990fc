#pragma once

// A media stream on a connection, to play or to publish. It creates itself on
// the server, queuing commands until the server has given it an id, then
// reports status codes, stream events and every received audio, video and
// data message. Media payloads are the codec bytes of FLV tags and are
// handed on as they came, without copying.

#include "platform/amf/Value.h"
#include "platform/rtmp/Protocol.h"

#include <QObject>
#include <QPointer>

#include <vector>

namespace rtmp {

class Connection;

class Stream : public QObject
{
    Q_OBJECT
public:
    // What waits to be sent on the stream's connection.
    qint64 pendingBytes() const;

    // Start times of play, in milliseconds.
    static constexpr double kLiveOnly = -1000;
    static constexpr double kLiveElseRecorded = -2000;

    explicit Stream(Connection &connection, QObject *parent = nullptr);
    ~Stream() override;

    quint32 id() const { return m_id; }
    bool isReady() const { return m_id != 0; }

    // The buffer the server is told of before play.
    void setBufferTime(quint32 ms) { m_bufferMs = ms; }

    // `lengthMs` < 0 leaves the length out.
    void play(const QString &name, double startMs = kLiveElseRecorded, double lengthMs = -1);
    void publish(const QString &name, const QString &type = QStringLiteral("live"));
    void seek(double ms);
    void pause(bool paused, double ms);
    void receiveAudio(bool on);
    void receiveVideo(bool on);
    // Stops playing or publishing; the stream stays usable.
    void closeStream();
    // Gives the stream back to the server; it cannot be used afterwards.
    void deleteStream();

    void sendAudio(quint32 timestamp, const QByteArray &payload);
    void sendVideo(quint32 timestamp, const QByteArray &payload);
    // A data message such as @setDataFrame or onMetaData, in AMF0.
    void sendData(const QString &name, std::vector<amf::Value> arguments, quint32 timestamp = 0);

Q_SIGNALS:
    void ready();
    // onStatus, and onPlayStatus (Play.Complete): {level, code, description, ...}.
    void status(const amf::Value &info);
    // A user-control event for this stream: begin, EOF, dry, is recorded, buffer empty or ready.
    void streamEvent(quint16 event);
    void audio(quint32 timestamp, const QByteArray &payload);
    void video(quint32 timestamp, const QByteArray &payload);
    // Any other data message: onMetaData, |RtmpSampleAccess, ...
    void data(const QString &name, const std::vector<amf::Value> &arguments, quint32 timestamp);

private:
    friend class Connection;
    void create();
    void command(const QString &name, std::vector<amf::Value> arguments);
    void sendNow(const Message &message);
    void receiveMedia(const Message &message);
    void receiveStatus(const amf::Value &info);
    void receiveData(const DataMessage &message, quint32 timestamp);
    void receiveUserControl(const UserControl::Event &event);
    void connectionLost();

    QPointer<Connection> m_connection; // streams and shared objects may outlive it
    quint32 m_id = 0;
    bool m_creating = false;
    bool m_deleted = false;
    quint32 m_bufferMs = 1000;
    std::vector<Message> m_waiting; // commands and media before the id came
    std::vector<Message> m_parts;   // reused for the parts of aggregates
};

} // namespace rtmp
