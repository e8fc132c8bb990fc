#include "meeting/ShellParts.h"

#include "features/participants/AttendeeList.h"
#include "features/screenshare/ScreenSharingManager.h"
#include "features/webcams/VideoContainer.h"
#include "features/webvideo/YouTubeManager.h"
#include "meeting/MeetingPeers.h"
#include "meeting/controlbar/PL_SessionControl.h"
#include "meeting/controlbar/SessionControlSubNav.h"
#include "session/Deployment.h"
#include "session/PL_ModelLocator.h"

#include <QtQml/qqmlextensionplugin.h>

// The skins of the features live in their own QML modules, linked in here.
Q_IMPORT_QML_PLUGIN(Velmora_ParticipantsPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_ControlBarPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_ScreenSharePlugin)
Q_IMPORT_QML_PLUGIN(Velmora_WebVideoPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_WebcamsPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_AudioPlugin)

using namespace Qt::StringLiterals;

namespace meeting {

ConnectedApplication::Parts featureParts(std::function<void()> leave)
{
    ConnectedApplication::Parts parts;
    parts.controlBar = [leave](QObject *shell, const QString &state) {
        auto &peers = MeetingPeers::of(*qobject_cast<ConnectedApplication *>(shell), leave);
        auto bar = std::make_unique<PL_SessionControl>(peers);
        bar->setState(state == u"presenter" ? PL_SessionControl::Presenter : PL_SessionControl::Viewer);
        bar->init();
        return ConnectedApplication::Part{std::move(bar), QUrl(u"qrc:/Velmora/ControlBar/ControlBarSkin.qml"_s)};
    };
    parts.subNavigation = [leave](QObject *shell) {
        auto &peers = MeetingPeers::of(*qobject_cast<ConnectedApplication *>(shell), leave);
        return ConnectedApplication::Part{std::make_unique<SessionControlSubNav>(peers),
                                          QUrl(u"qrc:/Velmora/ControlBar/SessionControlSubNavSkin.qml"_s)};
    };
    parts.attendeeList = [](QObject *) {
        return ConnectedApplication::Part{
            std::make_unique<participants::AttendeeList>(&participants::AttendeeList::openRemote),
            QUrl(u"qrc:/Velmora/Participants/AttendeeListSkin.qml"_s)};
    };
    parts.screenShare = [](QObject *) {
        return ConnectedApplication::Part{std::make_unique<screenshare::ScreenSharingManager>(),
                                          QUrl(u"qrc:/Velmora/ScreenShare/ScreenSharingManagerSkin.qml"_s)};
    };
    parts.webVideo = [](QObject *) {
        auto panel = std::make_unique<webvideo::YouTubeManager>(
            session::PL_ModelLocator::getInstance()->scheduler(),
            webvideo::VideoLinks::fromDeployment(session::Deployment::current()));
        panel->init();
        return ConnectedApplication::Part{std::move(panel), QUrl(u"qrc:/Velmora/WebVideo/YouTubeManagerSkin.qml"_s)};
    };
    parts.videoConference = [](QObject *) {
        return ConnectedApplication::Part{std::make_unique<webcams::VideoContainer>(), webcams::VideoContainer::skin()};
    };
    return parts;
}

} // namespace meeting
