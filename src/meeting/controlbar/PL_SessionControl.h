#pragma once

// The meeting's control bar: talk, audio, webcam, mood, help and exit for
// everybody, and for a presenter sharing, the docked attendee list and chat,
// recording, invitations, meeting options and the end of the meeting. It acts
// through the bus, the model and its peers; it keeps no meeting state beyond
// what its buttons show. Its skin draws the buttons it exposes.

#include "controls/SessionControlButton.h"
#include "meeting/controlbar/DockFlight.h"
#include "platform/amf/Value.h"

#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace session {
class BusEvent;
class PL_ModelLocator;
} // namespace session

namespace meeting {

class ControlBarPeers;

class PL_SessionControl : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the meeting screen")
    Q_PROPERTY(ViewState state READ state NOTIFY stateChanged)
    // False in the recorder instance: the bar then takes no room.
    Q_PROPERTY(bool shown READ isShown CONSTANT)
    Q_PROPERTY(QString sessionTextFlow READ sessionTextFlow NOTIFY sessionTextFlowChanged)
    // The talk button's tip while the button is disabled (a disabled button shows none).
    Q_PROPERTY(QString talkContainerToolTip READ talkContainerToolTip NOTIFY talkContainerToolTipChanged)
    // What the talk button's level display draws: 30 while no web video plays, else 0.
    Q_PROPERTY(double talkActivityLevel READ talkActivityLevel NOTIFY talkActivityLevelChanged)
    Q_PROPERTY(int minWidthManual READ minWidthManual CONSTANT)
    Q_PROPERTY(int condensedButtonSize READ condensedButtonSize CONSTANT)

    Q_PROPERTY(controls::SessionControlToggleButton *btnTalk READ btnTalk CONSTANT)
    Q_PROPERTY(controls::SessionControlToggleButton *btnSpeakers READ btnSpeakers CONSTANT)
    Q_PROPERTY(controls::SessionControlToggleButton *btnPhone READ btnPhone CONSTANT)
    Q_PROPERTY(controls::SessionControlToggleButton *btnWebcam READ btnWebcam CONSTANT)
    Q_PROPERTY(controls::SessionControlButton *btnHelp READ btnHelp CONSTANT)
    Q_PROPERTY(controls::SessionControlButton *btnExit READ btnExit CONSTANT)
    // Made the first time their state is entered, then kept.
    Q_PROPERTY(controls::SessionControlToggleButton *btnShare READ btnShare NOTIFY controlsCreated)
    Q_PROPERTY(controls::SessionControlToggleButton *btnAttendees READ btnAttendees NOTIFY controlsCreated)
    Q_PROPERTY(controls::SessionControlToggleButton *btnChat READ btnChat NOTIFY controlsCreated)
    Q_PROPERTY(controls::SessionControlToggleButton *btnRecord READ btnRecord NOTIFY controlsCreated)
    Q_PROPERTY(controls::SessionControlButton *btnInvite READ btnInvite NOTIFY controlsCreated)
    Q_PROPERTY(
        controls::SessionControlButton *btnShowMeetingAudioStates READ btnShowMeetingAudioStates NOTIFY controlsCreated)
    Q_PROPERTY(controls::SessionControlButton *btnEndMeeting READ btnEndMeeting NOTIFY controlsCreated)
    Q_PROPERTY(controls::SessionControlButton *compMoodSetting READ compMoodSetting NOTIFY controlsCreated)
    // Tells those who have no record button that the meeting is being recorded.
    Q_PROPERTY(controls::ControlButton *recordingIndicator READ recordingIndicator CONSTANT)
    Q_PROPERTY(bool meetingRecorded READ meetingRecorded NOTIFY meetingRecordedChanged)
    // The phone bridge's connection light, a part of its own with its own skin.
    Q_PROPERTY(QObject *fsIndicator READ fsIndicator CONSTANT)
    Q_PROPERTY(QUrl fsIndicatorSkin READ fsIndicatorSkin CONSTANT)
    // Where the layout manager parks the attendee list and the chat, once the skin has placed them.
    Q_PROPERTY(QQuickItem *attendeeListContainer READ attendeeListContainer NOTIFY dockContainersChanged)
    Q_PROPERTY(QQuickItem *chatContainer READ chatContainer NOTIFY dockContainersChanged)

public:
    enum ViewState { Presenter, Viewer, ViewerSharing };
    Q_ENUM(ViewState)

    static constexpr int SUBNAV_SHARE = 0;
    static constexpr int SUBNAV_AUDIO = 1;
    static constexpr int SUBNAV_MOOD = 2;

    // Made by the meeting screen, which then sets the first state and calls init().
    explicit PL_SessionControl(ControlBarPeers &peers, QObject *parent = nullptr);
    ~PL_SessionControl() override;

    // The bar of the current meeting screen, for the docked views and the layout manager.
    static PL_SessionControl *sessionHandler();

    // Creation complete: registers on the current model's bus (once) and
    // schedules the first refresh, the status check and the role update.
    void init();
    void setState(ViewState state);

    ViewState state() const { return m_state; }
    bool isShown() const { return m_shown; }
    QString sessionTextFlow() const { return m_sessionTextFlow; }
    QString talkContainerToolTip() const { return m_talkContainerToolTip; }
    double talkActivityLevel() const { return m_talkActivityLevel; }
    static int minWidthManual() { return 1150; }
    static int condensedButtonSize() { return 60; }

    controls::SessionControlToggleButton *btnTalk() const { return m_btnTalk.get(); }
    controls::SessionControlToggleButton *btnSpeakers() const { return m_btnSpeakers.get(); }
    controls::SessionControlToggleButton *btnPhone() const { return m_btnPhone.get(); }
    controls::SessionControlToggleButton *btnWebcam() const { return m_btnWebcam.get(); }
    controls::SessionControlButton *btnHelp() const { return m_btnHelp.get(); }
    controls::SessionControlButton *btnExit() const { return m_btnExit.get(); }
    controls::SessionControlToggleButton *btnShare() const { return m_btnShare.get(); }
    controls::SessionControlToggleButton *btnAttendees() const { return m_btnAttendees.get(); }
    controls::SessionControlToggleButton *btnChat() const { return m_btnChat.get(); }
    controls::SessionControlToggleButton *btnRecord() const { return m_btnRecord.get(); }
    controls::SessionControlButton *btnInvite() const { return m_btnInvite.get(); }
    controls::SessionControlButton *btnShowMeetingAudioStates() const { return m_btnShowMeetingAudioStates.get(); }
    controls::SessionControlButton *btnEndMeeting() const { return m_btnEndMeeting.get(); }
    controls::SessionControlButton *compMoodSetting() const { return m_compMoodSetting.get(); }
    controls::ControlButton *recordingIndicator() const { return m_recordingIndicator.get(); }
    bool meetingRecorded() const { return m_meetingRecorded; }
    QObject *fsIndicator() const { return m_fsIndicator.get(); }
    QUrl fsIndicatorSkin() const { return m_fsIndicatorSkin; }
    // Set once, before the skin is made.
    void setFsIndicator(std::unique_ptr<QObject> indicator, const QUrl &skin)
    {
        m_fsIndicator = std::move(indicator);
        m_fsIndicatorSkin = skin;
    }

    // Sets the end-meeting label from the meeting's status, for a presenter.
    void checkStartSession();
    // Opens the end-of-meeting dialog over the meeting screen.
    void doEndSessionClick();
    void btnShareClick();
    void btnAttendeesClick();
    void btnChatClick();

    // A gesture on the talk controls beside the button itself: the pointer
    // over them, or a tap on their handle where there is no pointer.
    Q_INVOKABLE void talkContainerHovered();

    // Shows a snapshot of `source` flying into the centre of `dockTarget`
    // (an item, or a bar button whose skin has placed it).
    Q_INVOKABLE void moveToDock(QQuickItem *source, QObject *dockTarget, bool force = false);
    // Shows a snapshot of `source` flying out of `dockButton` to `destination`'s place.
    Q_INVOKABLE void moveFromDock(QQuickItem *source, QObject *dockButton, QQuickItem *destination, bool force = false);
    // The skin tells where the bar and each of its buttons are drawn.
    Q_INVOKABLE void setBarItem(QQuickItem *item) { m_barItem = item; }
    QQuickItem *barItem() const { return m_barItem.data(); }
    Q_INVOKABLE void placeButton(QObject *button, QQuickItem *item);
    // Labels under the icons, or icons alone where the bar is narrow.
    Q_INVOKABLE void setLabelsShown(bool shown);
    // The two groups where the layout manager parks the attendee list and the chat.
    Q_INVOKABLE void setDockContainers(QQuickItem *attendeeList, QQuickItem *chat);
    QQuickItem *attendeeListContainer() const { return m_attendeeListContainer.data(); }
    QQuickItem *chatContainer() const { return m_chatContainer.data(); }

Q_SIGNALS:
    void stateChanged();
    void sessionTextFlowChanged();
    void talkContainerToolTipChanged();
    void talkActivityLevelChanged();
    void controlsCreated();
    void dockContainersChanged();
    void meetingRecordedChanged();
    // The skin's fly layer draws this: a one-off snapshot of `source` along the flight.
    void flightRequested(QQuickItem *source, QRectF from, QRectF to, double fromOpacity, double toOpacity,
                         int durationMs);

private:
    void listen(QStringView type, void (PL_SessionControl::*handler)(const session::BusEvent &));
    void createControlsFor(ViewState state);
    std::vector<controls::SessionControlButtonBase *> buttons() const;
    void refresh(const session::BusEvent *event);
    void onRefreshEvent(const session::BusEvent &event) { refresh(&event); }
    void onWebVideoState(const session::BusEvent &event);
    void updateCurrentState();
    void setButtonState();
    void setSessionTextFlow(const QString &text);
    QQuickItem *itemOf(QObject *control) const;
    void fly(QQuickItem *source, const DockFlight &flight);
    void dispatch(QStringView type, const amf::Value &data = amf::Value::null());

    void onSessionStatus(const session::BusEvent &);
    void onEndMeetingPressed(const session::BusEvent &);
    void onChatMessage(const session::BusEvent &);
    void onChatStatus(const session::BusEvent &);
    void onMeetingAudioMutingState(const session::BusEvent &event);
    void onRoleEvent(const session::BusEvent &) { updateCurrentState(); }
    void onIsRecording(const session::BusEvent &event);
    void onRecordingStatus(const session::BusEvent &);
    void setMeetingRecorded(bool recorded);
    void onShowSubNav(const session::BusEvent &event);
    void onHideSubNav(const session::BusEvent &);

    void talkPressed();
    void speakersPressed();
    void phonePressed();
    void webcamPressed();
    void recordPressed();
    void invitePressed();
    void helpPressed();
    void endMeetingPressed();

    ControlBarPeers &m_peers;
    QPointer<session::PL_ModelLocator> m_model;
    QPointer<QQuickItem> m_barItem;
    QPointer<QQuickItem> m_attendeeListContainer;
    QPointer<QQuickItem> m_chatContainer;
    QHash<QObject *, QPointer<QQuickItem>> m_buttonItems;
    ViewState m_state = Presenter;
    bool m_shown = true;
    bool m_isInit = false;
    bool m_labelsShown = true;
    bool m_meetingRecorded = false;
    QString m_sessionTextFlow;
    QString m_talkContainerToolTip;
    double m_talkActivityLevel = 0;

    std::unique_ptr<controls::SessionControlToggleButton> m_btnTalk;
    std::unique_ptr<controls::SessionControlToggleButton> m_btnSpeakers;
    std::unique_ptr<controls::SessionControlToggleButton> m_btnPhone;
    std::unique_ptr<controls::SessionControlToggleButton> m_btnWebcam;
    std::unique_ptr<controls::SessionControlButton> m_btnHelp;
    std::unique_ptr<controls::SessionControlButton> m_btnExit;
    std::unique_ptr<controls::SessionControlToggleButton> m_btnShare;
    std::unique_ptr<controls::SessionControlToggleButton> m_btnAttendees;
    std::unique_ptr<controls::SessionControlToggleButton> m_btnChat;
    std::unique_ptr<controls::SessionControlToggleButton> m_btnRecord;
    std::unique_ptr<controls::SessionControlButton> m_btnInvite;
    std::unique_ptr<controls::SessionControlButton> m_btnShowMeetingAudioStates;
    std::unique_ptr<controls::SessionControlButton> m_btnEndMeeting;
    std::unique_ptr<controls::SessionControlButton> m_compMoodSetting;
    std::unique_ptr<controls::ControlButton> m_recordingIndicator;
    std::unique_ptr<QObject> m_fsIndicator;
    QUrl m_fsIndicatorSkin;
};

} // namespace meeting
