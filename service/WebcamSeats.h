#pragma once

// The meeting's webcam seats: each participant who goes on air holds one seat,
// named by the client, whose live stream, shared object and server component
// ("FCAVPresence.<seat>.<call>") share that name. At most six seats broadcast
// at once; a start or stop is announced on the main shared object, whose slot
// "vidConfPublishing" lists the seats on air. A participant takes and changes
// only the seat named by their own id, and a participant who leaves gives up
// its seat.

#include "platform/amf/Value.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <optional>

namespace service {

class ClientSession;
class MediaServer;
struct IncomingCall;
struct MeetingRoom;

class WebcamSeats : public QObject
{
    Q_OBJECT

public:
    static constexpr auto kPrefix = "FCAVPresence.";
    static constexpr auto kPublishingSlot = "vidConfPublishing";
    static constexpr int kMaxBroadcasters = 6;
    static constexpr qsizetype kMaxSeatName = 200;
    static constexpr size_t kMaxSeats = 256; // held seats of one meeting, on air or not

    explicit WebcamSeats(MediaServer &server, QObject *parent = nullptr);

    // The seats on air in a meeting, in the order they went on air.
    int broadcasting(const QString &app) const;

    // The participant whose webcam stream `stream` is: a participant's seat is
    // "vidConf" + their id + "_mc", played and published under that name or in
    // its "mp4:" form. Only that participant may publish it. None for any
    // other name.
    static std::optional<double> ownerOfStream(const QString &stream);
    // The id a participant's seat and stream go by: the one the attendee list
    // gave, or, in a meeting without one, the id signed in with.
    static double idOf(const ClientSession &session);

private:
    struct Seat
    {
        QPointer<ClientSession> holder;
        bool onAir = false;
        bool video = false;
        bool audio = false;
        QString codecPrefix;
        double position = 0;
        double count = 0;
    };
    struct Meeting
    {
        MeetingRoom *room = nullptr;
        std::map<QString, Seat> seats;
        double nextPosition = 1;
        double broadcasts = 0;
    };

    void dispatch(ClientSession &session, const IncomingCall &call);
    void startPublish(ClientSession &session, Meeting &meeting, const QString &name, const IncomingCall &call);
    void stopPublish(Meeting &meeting, const QString &name);
    void setVideo(Meeting &meeting, const QString &name, bool on);
    void left(ClientSession *session);
    amf::Value record(const QString &name, const Seat &seat) const;
    void writeList(const Meeting &meeting) const;

    MediaServer &m_server;
    std::map<QString, Meeting> m_meetings; // by meeting application
};

} // namespace service
