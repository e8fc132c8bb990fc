#pragma once

// One running meeting on the media server: its participants, its shared
// objects and live streams, and the meeting-level slots of its main shared
// object that every client reads when it joins.

#include "LiveRelay.h"
#include "SharedObjectHost.h"

#include <QPointer>

#include <vector>

namespace service {

class ClientSession;
struct Meeting;

struct MeetingRoom
{
    static constexpr auto kMainSharedObject = "pelorin_presentation";
    // Values of "session_status_id".
    static constexpr int kActive = 2;
    static constexpr int kCompleted = 3;

    MeetingRoom(QString app, const Meeting &meeting);

    // Who may write a slot of the main shared object. The meeting's facts,
    // counts and shares are the server's; the meeting's options and the
    // content on show are a presenter's; any other slot is anybody's.
    enum class Writer { Anyone, Presenter, Server };
    static Writer writerOf(const QString &key);

    // Writes a slot of the main shared object.
    void setMainSlot(const QString &key, const amf::Value &value);
    amf::Value mainSlot(const QString &key) const;
    // Counts the connected participants into "totalWebAttendeeCount".
    void updateAttendeeCount();

    QString app;
    QString eventKey;
    SharedObjectHost sharedObjects;
    LiveRelay relay;
    std::vector<QPointer<ClientSession>> sessions;
};

} // namespace service
