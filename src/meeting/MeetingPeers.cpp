#include "meeting/MeetingPeers.h"

#include "features/audio/ConferenceCallManager.h"
#include "features/audio/MicManager.h"
#include "features/chat/PL_TextChat.h"
#include "features/invite/Invite.h"
#include "features/participants/AttendeeList.h"
#include "features/participants/MeetingAudioMutingStates.h"
#include "features/participants/MuteActions.h"
#include "features/participants/MutingRules.h"
#include "features/polls/PollManager.h"
#include "features/recording/RecordingModal.h"
#include "features/slides/SlidesPart.h"
#include "features/webcams/ParticipantDisplay.h"
#include "features/webcams/VideoContainer.h"
#include "features/webvideo/YouTubeLoaderModal.h"
#include "meeting/ConnectedApplication.h"
#include "meeting/controlbar/PL_SessionControl.h"
#include "session/Deployment.h"
#include "session/PL_ModelLocator.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace meeting {

namespace {
session::PL_ModelLocator &model() { return *session::PL_ModelLocator::getInstance(); }
participants::MutingContext context() { return participants::MutingContext::fromModel(model()); }
polls::PollManager *pollManager() { return qobject_cast<polls::PollManager *>(model().pollManagerInstance()); }
} // namespace

MeetingPeers::MeetingPeers(ConnectedApplication &shell, std::function<void()> leave)
    : QObject(&shell), m_shell(shell), m_leave(std::move(leave))
{
    // The layout manager comes with the start sequence.
    connect(&shell, &ConnectedApplication::initCompleteChanged, this, [this] {
        if (AppLayoutManager *layout = m_shell.layoutManager()) {
            connect(layout,
                    &AppLayoutManager::placementChanged,
                    this,
                    &MeetingPeers::followPlacement,
                    Qt::UniqueConnection);
            connect(layout, &AppLayoutManager::movedToDock, this, &MeetingPeers::settleInDock, Qt::UniqueConnection);
            connect(
                layout, &AppLayoutManager::movedFromDock, this, &MeetingPeers::settleOutOfDock, Qt::UniqueConnection);
            followPlacement();
        }
    });
}

void MeetingPeers::followPlacement()
{
    const AppLayoutManager *layout = m_shell.layoutManager();
    if (!layout)
        return;
    if (layout->attendeeListDocked() != m_listDocked) {
        m_listDocked = layout->attendeeListDocked();
        // Into the dock it goes closed; out of it, it stops counting as open a moment later.
        if (m_listDocked)
            hideListInControlBar(Panel::AttendeeList);
    }
    if (layout->chatDocked() != m_chatDocked) {
        m_chatDocked = layout->chatDocked();
        hideListInControlBar(Panel::Chat);
    }
}

void MeetingPeers::settleInDock(AppLayoutManager::Panel which)
{
    // The chat's unread count starts afresh a moment after it went into the dock.
    PL_SessionControl *bar = PL_SessionControl::sessionHandler();
    if (which == AppLayoutManager::Panel::Chat && bar && bar->btnChat())
        bar->btnChat()->setNotificationCount(0);
}

void MeetingPeers::settleOutOfDock(AppLayoutManager::Panel which)
{
    if (which == AppLayoutManager::Panel::AttendeeList)
        hideListInControlBar(Panel::AttendeeList);
}

MeetingPeers &MeetingPeers::of(ConnectedApplication &shell, const std::function<void()> &leave)
{
    if (auto *peers = shell.findChild<MeetingPeers *>(QString(), Qt::FindDirectChildrenOnly))
        return *peers;
    return *new MeetingPeers(shell, leave); // the shell owns it
}

bool MeetingPeers::isMuted() const
{
    return participants::MutingRules::isMuted(*model().currentUser(), context()).isMuted();
}

QString MeetingPeers::mutingStateText() const
{
    return participants::MutingRules::isMuted(*model().currentUser(), context()).currentStateText();
}

bool MeetingPeers::canUnmuteSelf() const
{
    return participants::MutingRules::getCanUnmuteSelf(*model().currentUser(), context());
}

void MeetingPeers::toggleMute() { participants::MuteActions::toggleMute(*model().currentUser()); }

void MeetingPeers::setCurrentUserMicOrPhoneState(bool announce)
{
    participants::MuteActions::setCurrentUserMicOrPhoneState(*model().currentUser(), announce);
}

void MeetingPeers::useTelephone()
{
    if (QObject *bridge = model().conferenceCallManager())
        QMetaObject::invokeMethod(bridge, "useTelephone");
}

void MeetingPeers::useMicrophone()
{
    if (QObject *bridge = model().conferenceCallManager())
        QMetaObject::invokeMethod(bridge, "useMicrophone");
}

void MeetingPeers::updateMicrophoneSettings()
{
    // With no microphone on this client the manager only logs the volume.
    const audio::MicManager &mics = *audio::MicManager::getInstance();
    mics.updateMicrophoneSettings(mics.mic());
}

QObject *MeetingPeers::panel(Panel which) const
{
    return which == Panel::AttendeeList ? m_shell.userListScreen() : m_shell.chatScreen();
}

bool MeetingPeers::isDockedAndShowing(Panel which) const
{
    const QObject *p = panel(which);
    return p && p->property("isDockedAndShowing").toBool();
}

void MeetingPeers::showListInControlBar(Panel which)
{
    if (auto *list = qobject_cast<participants::AttendeeList *>(panel(which))) {
        list->showListInControlBar();
    } else if (auto *chat = qobject_cast<chat::PL_TextChat *>(panel(which))) {
        // The panel hangs in the bar's dock, so the bar's own place is its origin.
        const QQuickItem *bar =
            PL_SessionControl::sessionHandler() ? PL_SessionControl::sessionHandler()->barItem() : nullptr;
        const qreal barHeight = bar ? bar->height() : ConnectedApplication::kControlBarHeight;
        const qreal appHeight = bar && bar->window() ? bar->window()->height() : 0;
        chat->showListInControlBar(appHeight, 0, barHeight);
    }
}

void MeetingPeers::hideListInControlBar(Panel which)
{
    if (auto *list = qobject_cast<participants::AttendeeList *>(panel(which)))
        list->hideListInControlBar();
    else if (auto *chat = qobject_cast<chat::PL_TextChat *>(panel(which)))
        chat->hideListInControlBar(0);
}

amf::Value MeetingPeers::myBroadcastingSeat() const
{
    const auto *strip = qobject_cast<const webcams::VideoContainer *>(model().videoConference());
    const webcams::ParticipantDisplay *own = strip ? strip->myBroadcastingSeat() : nullptr;
    return own && !own->seat().isEmpty() ? amf::Value(own->seat()) : amf::Value();
}

void MeetingPeers::openDialog(Dialog dialog)
{
    if (dialog == Dialog::MeetingOptions) {
        participants::MeetingAudioMutingStates::open();
        return;
    }
    if (dialog == Dialog::Recording) {
        recording::RecordingModal::open(m_shell.popUpLayer());
        return;
    }
    if (dialog != Dialog::Invite)
        return;
    invite::Invite::Settings settings{{}, {}, session::Deployment::current().publicSite};
    if (const auto *bridge = qobject_cast<const audio::ConferenceCallManager *>(model().conferenceCallManager())) {
        settings.dialInNumber = bridge->ConfCallNumber();
        settings.accessCode = bridge->AttendeePassCode();
    }
    invite::InviteModal::open(std::move(settings), m_shell.popUpLayer());
}

controls::PopUpLayer *MeetingPeers::meetingPopUps() { return m_shell.popUpLayer(); }

qint64 MeetingPeers::timeLoaded() const { return m_shell.initComplete() ? m_shell.timeLoadedMs() : -1; }

void MeetingPeers::leaveMeeting()
{
    if (m_leave)
        m_leave();
}

QUrl MeetingPeers::supportSite() const { return QUrl(session::Deployment::current().supportSite); }

void MeetingPeers::openLoader(Loader loader)
{
    if (loader == Loader::Document) {
        if (auto *last = qobject_cast<slides::DocumentLoaderModal *>(m_documentLoader.data()))
            last->close();
        m_documentLoader = slides::DocumentLoaderModal::open(model().scheduler(), slides::meetingLibrarySettings());
    }
    if (loader == Loader::WebVideo) {
        if (m_webVideoLoader)
            m_webVideoLoader->close();
        m_webVideoLoader = webvideo::YouTubeLoaderModal::open(*m_shell.popUpLayer());
    }
}

bool MeetingPeers::isPollWindowShown() const
{
    const polls::PollManager *manager = pollManager();
    return manager && manager->popUpReference();
}

void MeetingPeers::displayPollPopup()
{
    if (polls::PollManager *manager = pollManager())
        manager->displayPollPopup();
}

void MeetingPeers::hidePollPopup()
{
    if (polls::PollManager *manager = pollManager())
        manager->hidePollPopup();
}

} // namespace meeting
