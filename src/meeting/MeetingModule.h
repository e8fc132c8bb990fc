#pragma once

// The meeting side of the client as the application sees it: the cameras that
// the quality settings read, and the in-meeting shell. It lives in a library
// of its own, which the application loads after the join screen has come up,
// so that the media stack is no part of the client's start.

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtPlugin>

#include <functional>
#include <memory>

namespace device {
class Scheduler;
}
namespace session {
class CameraSource;
class FunctionHandlers;
class PL_ModelLocator;
} // namespace session

namespace meeting {

class MeetingModule
{
public:
    virtual ~MeetingModule() = default;

    // Called once, before anything else; `camera` may name the test picture, which then takes the cameras' place.
    virtual void start(device::Scheduler &scheduler, const QString &camera) = 0;
    virtual session::CameraSource &cameras() = 0;
    // The meeting's managers that live here, made once the client is connected
    // (and again on the fresh model of a reconnection): the phone bridge, unless
    // the model holds one already.
    virtual void addMeetingManagers(session::PL_ModelLocator &model) = 0;
    // Hands the server's recording notices on to the recorder bridge.
    virtual void followRecordingNotices(session::FunctionHandlers &client) = 0;
    // Starts replaying the recording named by the launch values, into the model's meeting screen.
    virtual void startPlayback(session::PL_ModelLocator &model) = 0;
    // A new in-meeting shell; `leave` ends the client's meeting without a reconnection (the bar's exit).
    virtual std::unique_ptr<QObject> makeShell(std::function<void()> leave) = 0;
    virtual QUrl shellSkin() const = 0;
};

} // namespace meeting

#define VELMORA_MEETING_MODULE_IID "org.velmora.MeetingModule/1"
Q_DECLARE_INTERFACE(meeting::MeetingModule, VELMORA_MEETING_MODULE_IID)
