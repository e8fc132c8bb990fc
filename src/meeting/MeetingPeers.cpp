#include "meeting/MeetingPeers.h"

#include "features/participants/AttendeeList.h"
#include "features/participants/MuteActions.h"
#include "features/participants/MutingRules.h"
#include "features/webvideo/YouTubeLoaderModal.h"
#include "meeting/ConnectedApplication.h"
#include "session/Deployment.h"
#include "session/PL_ModelLocator.h"

namespace meeting {

namespace {
session::PL_ModelLocator &model() { return *session::PL_ModelLocator::getInstance(); }
participants::MutingContext context() { return participants::MutingContext::fromModel(model()); }
} // namespace

MeetingPeers::MeetingPeers(ConnectedApplication &shell, std::function<void()> leave)
    : QObject(&shell), m_shell(shell), m_leave(std::move(leave))
{}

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
    if (auto *list = qobject_cast<participants::AttendeeList *>(panel(which)))
        list->showListInControlBar();
}

void MeetingPeers::hideListInControlBar(Panel which)
{
    if (auto *list = qobject_cast<participants::AttendeeList *>(panel(which)))
        list->hideListInControlBar();
}

amf::Value MeetingPeers::myBroadcastingSeat() const { return amf::Value(); }

void MeetingPeers::openDialog(Dialog) {}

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
    if (loader == Loader::WebVideo) {
        if (m_webVideoLoader)
            m_webVideoLoader->close();
        m_webVideoLoader = webvideo::YouTubeLoaderModal::open(*m_shell.popUpLayer());
    }
}

} // namespace meeting
