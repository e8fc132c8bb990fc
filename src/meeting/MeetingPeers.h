#pragma once

// What the control bar and the sub-navigation ask of the features, answered
// over the real ones of this meeting screen: the muting rules of the current
// participant, the phone bridge, the docked attendee list, the meeting's
// pop-ups.

#include "meeting/AppLayoutManager.h"
#include "meeting/controlbar/ControlBarPeers.h"
#include "meeting/controlbar/SubNavPeers.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace webvideo {
class YouTubeLoaderModal;
}

namespace meeting {

class ConnectedApplication;

class MeetingPeers : public QObject, public ControlBarPeers, public SubNavPeers
{
    Q_OBJECT
public:
    // Lives as a child of `shell`; `leave` ends the client's meeting.
    MeetingPeers(ConnectedApplication &shell, std::function<void()> leave);

    // The peers of a meeting screen, made at the first call.
    static MeetingPeers &of(ConnectedApplication &shell, const std::function<void()> &leave);

    bool isMuted() const override;
    QString mutingStateText() const override;
    bool canUnmuteSelf() const override;
    void toggleMute() override;
    void setCurrentUserMicOrPhoneState(bool announce) override;
    void useTelephone() override;
    void useMicrophone() override;
    void updateMicrophoneSettings() override;
    bool isDockedAndShowing(Panel which) const override;
    void showListInControlBar(Panel which) override;
    void hideListInControlBar(Panel which) override;
    amf::Value myBroadcastingSeat() const override;
    void openDialog(Dialog dialog) override;
    controls::PopUpLayer *meetingPopUps() override;
    qint64 timeLoaded() const override;
    void leaveMeeting() override;
    QUrl supportSite() const override;

    void openLoader(Loader loader) override;
    bool isPollWindowShown() const override;
    void displayPollPopup() override;
    void hidePollPopup() override;

private:
    QObject *panel(Panel which) const;
    // A panel that moves into the dock or out of it starts closed there.
    void followPlacement();
    // A moment after a move, when the bar's flight starts.
    void settleInDock(AppLayoutManager::Panel which);
    void settleOutOfDock(AppLayoutManager::Panel which);

    ConnectedApplication &m_shell;
    std::function<void()> m_leave;
    // The document dialog opened last, which the next opening replaces.
    QPointer<QObject> m_documentLoader;
    bool m_listDocked = false;
    bool m_chatDocked = false;
    // The web video's loader dialog opened last; each opening replaces it.
    QPointer<webvideo::YouTubeLoaderModal> m_webVideoLoader;
};

} // namespace meeting
