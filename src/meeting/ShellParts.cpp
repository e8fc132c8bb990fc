/*
 * Builds the table of makers through which the meeting screen gets the parts that live in the
 * feature folders. Filling the table creates no part: an entry runs when the screen calls it,
 * makes the object, starts it where it needs starting, and returns it with the address of its QML
 * skin. The polls entry returns nothing and hands its objects to the model and the screen's pop-up
 * layer instead. The makers depend on the order they are called in, since the chat reads its rows
 * from an attendee list that must already be on the screen.
 */
#include "meeting/ShellParts.h"

#include "features/chat/PL_TextChat.h"
#include "features/participants/AttendeeList.h"
#include "features/participants/MoodSetting.h"
#include "features/polls/PollManager.h"
#include "features/recording/Scrubber.h"
#include "features/screenshare/ScreenSharingManager.h"
#include "features/slides/SlidesPart.h"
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
Q_IMPORT_QML_PLUGIN(Velmora_RecordingPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_SlidesPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_PollsPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_InvitePlugin)
Q_IMPORT_QML_PLUGIN(Velmora_ScreenSharePlugin)
Q_IMPORT_QML_PLUGIN(Velmora_WebVideoPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_WebcamsPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_AudioPlugin)

using namespace Qt::StringLiterals;

namespace meeting {

// The two makers that need `leave` capture it by value, because they may run after this call has
// returned and the reference is no longer valid. Makers that use their shell argument rely on it
// being a ConnectedApplication.
ConnectedApplication::Parts featureParts(const std::function<void()> &leave)
{
    ConnectedApplication::Parts parts;
    parts.controlBar = [leave](QObject *shell, const QString &state) {
        auto &peers = MeetingPeers::of(*qobject_cast<ConnectedApplication *>(shell), leave);
        auto bar = std::make_unique<PL_SessionControl>(peers);
        // Any text other than "presenter", an empty one included, gives the viewer's bar. The
        // sharing viewer's state is not chosen here; the bar works it out from the model some
        // frames after init().
        bar->setState(state == u"presenter" ? PL_SessionControl::Presenter : PL_SessionControl::Viewer);
        bar->init();
        // The mood button shows the participant's own mood, as the attendee list reports it.
        auto *mood = new participants::MoodSetting(bar.get());
        // The lambda holds the plain pointer because `bar` itself is moved away at the return,
        // while the object it points to stays the same. A presenter's bar may have no mood button,
        // and an empty glyph keeps the icon the button was made with.
        const auto showMood = [bar = bar.get(), mood] {
            if (bar->compMoodSetting() && !mood->glyph().isEmpty())
                bar->compMoodSetting()->setIconImage(mood->glyph());
        };
        QObject::connect(mood, &participants::MoodSetting::iconChanged, bar.get(), showMood);
        // A presenter who becomes a viewer gets the mood button only then, with its default icon,
        // so the known mood has to be put on it again.
        QObject::connect(bar.get(), &PL_SessionControl::controlsCreated, bar.get(), showMood);
        // setState() above has already announced its controls, before anything was connected, so
        // the first update is made by hand.
        showMood();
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
    parts.slides = [](QObject *) {
        return ConnectedApplication::Part{slides::makeViewerPanel(), slides::viewerPanelSkin()};
    };
    parts.screenShare = [](QObject *) {
        return ConnectedApplication::Part{std::make_unique<screenshare::ScreenSharingManager>(),
                                          QUrl(u"qrc:/Velmora/ScreenShare/ScreenSharingManagerSkin.qml"_s)};
    };
    parts.webVideo = [](QObject *) {
        auto panel = std::make_unique<webvideo::YouTubeManager>(
            session::PL_ModelLocator::getInstance()->scheduler(),
            webvideo::VideoLinks::fromDeployment(session::Deployment::current()));
        // Has to come before the return, because the move leaves `panel` empty.
        panel->init();
        return ConnectedApplication::Part{std::move(panel), QUrl(u"qrc:/Velmora/WebVideo/YouTubeManagerSkin.qml"_s)};
    };
    parts.videoConference = [](QObject *) {
        return ConnectedApplication::Part{std::make_unique<webcams::VideoContainer>(), webcams::VideoContainer::skin()};
    };
    // The attendee list is made first, so the chat takes its recipients from it at once.
    parts.chat = [](QObject *shell) {
        auto chat = std::make_unique<chat::PL_TextChat>();
        // With no attendee list on the screen the cast gives null, and the chat is returned
        // without rows.
        if (auto *list = qobject_cast<participants::AttendeeList *>(
                qobject_cast<ConnectedApplication *>(shell)->userListScreen()))
            chat->setAttendeeList(list->rows());
        return ConnectedApplication::Part{std::move(chat), QUrl(u"qrc:/Velmora/Chat/ChatSkin.qml"_s)};
    };
    parts.polls = [](QObject *shell) {
        auto *screen = qobject_cast<ConnectedApplication *>(shell);
        auto *model = session::PL_ModelLocator::getInstance();
        // A first window, ready but unshown; the manager may show it at once for a running poll.
        model->setPollsInstance(new polls::PollContainer(nullptr, screen));
        polls::PollManager::forScreen(screen->popUpLayer(), model);
    };
    parts.playbackBar = [](QObject *) {
        auto bar = std::make_unique<recording::Scrubber>(session::PL_ModelLocator::getInstance()->scheduler());
        bar->init();
        return ConnectedApplication::Part{std::move(bar), recording::Scrubber::skin()};
    };
    return parts;
}

} // namespace meeting
