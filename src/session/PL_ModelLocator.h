#pragma once

// The one shared model of the client, reached through getInstance(): the
// launch parameters, the current participant, the connection, the stores,
// the event bus, the managers and main views, and the meeting's shared flags
// and values. Every field notifies when a different value is assigned. The
// managers and views above the session are named here by QObject only; the
// model keeps the managers alive and refers to views and the connection weakly.

#include "session/MessageTarget.h"
#include "session/ObservableField.h"
#include "session/PL_RootVariableVO.h"
#include "session/User.h"

#include <functional>
#include <memory>
#include <optional>

namespace device {
class Browser;
class HostBridge;
class LocalStore;
class Scheduler;
} // namespace device

namespace session {

class HostCommandHook;
class LocalSharedObjectManager;
class ServerCalls;

class PL_ModelLocator : public QObject
{
    Q_OBJECT

    // Device and build
    VELMORA_FIELD(bool, isMobile, setIsMobile, false)

    // Application, views and managers
    VELMORA_REF(mainAppContainer, setMainAppContainer)
    VELMORA_REF(myAppMain, setMyAppMain)
    VELMORA_REF(sessionMainControls, setSessionMainControls)
    VELMORA_REF(rightPanel, setRightPanel)
    VELMORA_REF(appLayoutManager, setAppLayoutManager)
    VELMORA_REF(videoConference, setVideoConference)
    VELMORA_REF(screenShare, setScreenShare)
    VELMORA_REF(youTubeManager, setYouTubeManager)
    VELMORA_REF(pollsInstance, setPollsInstance)
    VELMORA_REF(pollManagerInstance, setPollManagerInstance)
    VELMORA_REF(_MoveEffect, set_MoveEffect)
    VELMORA_OWNED(conferenceCallManager, setConferenceCallManager)
    VELMORA_OWNED(fmsFreeSwitchAudioPlayer, setFmsFreeSwitchAudioPlayer)
    VELMORA_OWNED(mainSharedObjectManager, setMainSharedObjectManager)
    VELMORA_OWNED(mainLocalSharedObjectManager, setMainLocalSharedObjectManager)
    VELMORA_OWNED(mainSettingsManager, setMainSettingsManager)
    VELMORA_OWNED(netConnectionHandler, setNetConnectionHandler)
    VELMORA_OWNED(oRecLogic, setORecLogic)
    VELMORA_OWNED(trackFactory, setTrackFactory)
    VELMORA_OWNED(trackPlayer, setTrackPlayer)

    // Participant and role
    VELMORA_FIELD(bool, isPresenter, setIsPresenter, false)
    VELMORA_FIELD(double, uniqueUserId, setUniqueUserId, std::numeric_limits<double>::quiet_NaN())
    VELMORA_FIELD(QString, mutingIcon, setMutingIcon)
    VELMORA_FIELD(double, lastMuteUmuteTime, setLastMuteUmuteTime, 0)
    VELMORA_FIELD(bool, isBroadcastingAudio, setIsBroadcastingAudio, false)
    VELMORA_FIELD(bool, isListeningTelephone, setIsListeningTelephone, true)
    VELMORA_FIELD(bool, isBroadcastingVideo, setIsBroadcastingVideo, false)
    VELMORA_FIELD(bool, hasAllowedFlashPrivacy, setHasAllowedFlashPrivacy, false)
    // The allowSharing flag of the participant's own record, as the attendee list last received it.
    VELMORA_FIELD(bool, myAllowSharing, setMyAllowSharing, false)

    // Connection, statistics and clock
    VELMORA_REF(plNetConnection, setPlNetConnection)
    VELMORA_FIELD(double, avgPing, setAvgPing, 0)
    VELMORA_FIELD(double, avgMsgDropped, setAvgMsgDropped, 0)
    VELMORA_FIELD(double, avgBWOut, setAvgBWOut, 0)
    VELMORA_FIELD(double, avgBWIn, setAvgBWIn, 0)
    VELMORA_FIELD(amf::Value, clientStatsArray, setClientStatsArray, amf::Value::array())
    VELMORA_FIELD(double, downloadBandwidth, setDownloadBandwidth, 0)
    VELMORA_FIELD(double, uploadBandwidth, setUploadBandwidth, 0)
    VELMORA_FIELD(QString, proxyType, setProxyType, QStringLiteral("none"))
    VELMORA_FIELD(QDateTime, currentServerTime, setCurrentServerTime)

    // Stores and shared objects
    VELMORA_REF(plMainSharedObject, setPlMainSharedObject)
    VELMORA_FIELD(bool, plMainSharedObjectSynced, setPlMainSharedObjectSynced, false)
    VELMORA_REF(plUserSharedObject, setPlUserSharedObject)
    VELMORA_REF(plStoredPollsSharedObject, setPlStoredPollsSharedObject)
    VELMORA_REF(plLivePollSharedObject, setPlLivePollSharedObject)

    // Meeting state mirrored from the main shared object's slots
    VELMORA_FIELD(double, sessionID, setSessionID, 0)
    VELMORA_FIELD(double, sessionStatusID, setSessionStatusID, std::numeric_limits<double>::quiet_NaN())
    VELMORA_FIELD(QString, presenterName, setPresenterName)
    VELMORA_FIELD(amf::Value, contantArray, setContantArray, amf::Value::null())
    VELMORA_FIELD(QString, endURL, setEndURL)
    VELMORA_FIELD(QString, audiencePath, setAudiencePath)
    VELMORA_FIELD(bool, isAccountFreeMeeting, setIsAccountFreeMeeting, false)
    VELMORA_FIELD(bool, defaultToConferenceCalling, setDefaultToConferenceCalling, false)
    VELMORA_FIELD(uint, meetingAudioMutingState, setMeetingAudioMutingState, 1)
    VELMORA_FIELD(bool, isSessionLocked, setIsSessionLocked, false)
    VELMORA_FIELD(bool, entryChimesOn, setEntryChimesOn, true)
    VELMORA_FIELD(bool, presenterPrivacyOn, setPresenterPrivacyOn, false)
    VELMORA_FIELD(amf::Value, slidesRotating, setSlidesRotating, amf::Value::object())
    VELMORA_FIELD(double, screenSharingSessionID, setScreenSharingSessionID, std::numeric_limits<double>::quiet_NaN())
    VELMORA_FIELD(double, totalWebAttendeeCount, setTotalWebAttendeeCount, 0)
    VELMORA_FIELD(double, totalCallerCount, setTotalCallerCount, 0)
    VELMORA_FIELD(double, unmutedCallerCount, setUnmutedCallerCount, 0)
    VELMORA_FIELD(bool, isYouTubeVideoPlaying, setIsYouTubeVideoPlaying, false)

    // Recording status
    VELMORA_FIELD(bool, hasRecording, setHasRecording, false)
    VELMORA_FIELD(bool, isRecording, setIsRecording, false)

    // Audio and video settings; the quality preset replaces the camera values at start-up
    VELMORA_FIELD(QString, CONNECTION_TYPE, setCONNECTION_TYPE, QStringLiteral(""))
    VELMORA_FIELD(double, CAM_BANDWIDTH, setCAM_BANDWIDTH, 65536)
    VELMORA_FIELD(double, CAM_QUALITY, setCAM_QUALITY, 0)
    VELMORA_FIELD(double, CAM_KEYFRAME, setCAM_KEYFRAME, 4)
    VELMORA_FIELD(double, CAM_FRAMES, setCAM_FRAMES, 13)
    VELMORA_FIELD(double, MIC_RATE, setMIC_RATE, 11)
    VELMORA_FIELD(double, CAM_INDEX, setCAM_INDEX, -1)
    VELMORA_FIELD(double, MIC_INDEX, setMIC_INDEX, -1)
    VELMORA_FIELD(double, MIC_GAIN, setMIC_GAIN, 50)
    VELMORA_FIELD(double, SILENCE_LEVEL, setSILENCE_LEVEL, 0)
    VELMORA_FIELD(QString, MIC_SETTINGS, setMIC_SETTINGS, QStringLiteral(""))
    VELMORA_FIELD(QString, CAMERA_SETTINGS, setCAMERA_SETTINGS, QStringLiteral(""))
    VELMORA_FIELD(bool, ECHO_CANCEL, setECHO_CANCEL, false)
    VELMORA_FIELD(bool, NO_MICS_FOUND, setNO_MICS_FOUND, true)
    VELMORA_FIELD(bool, NO_CAMS_FOUND, setNO_CAMS_FOUND, true)
    VELMORA_FIELD(bool, areDevicesInit, setAreDevicesInit, false)
    VELMORA_FIELD(bool, encodeH264, setEncodeH264, false)

    // Screen sharing
    VELMORA_FIELD(bool, isScreenSharing, setIsScreenSharing, false)
    VELMORA_FIELD(bool, isStartingScreenSharing, setIsStartingScreenSharing, false)
    VELMORA_FIELD(bool, isLoadingScreenSharing, setIsLoadingScreenSharing, false)
    VELMORA_FIELD(bool, clickedToStartSharing, setClickedToStartSharing, false)
    VELMORA_FIELD(bool, clickedToStartSharingScreenEver, setClickedToStartSharingScreenEver, false)
    VELMORA_FIELD(bool, hasScreenSharingPlugin, setHasScreenSharingPlugin, false)
    VELMORA_FIELD(bool, hasNativeScreenSharingPlugin, setHasNativeScreenSharingPlugin, false)
    VELMORA_FIELD(QString, systemTestJavaStatus, setSystemTestJavaStatus, QStringLiteral("nottested"))
    VELMORA_FIELD(bool, isFullScreen, setIsFullScreen, false)
    VELMORA_FIELD(bool, isOfflineRecording, setIsOfflineRecording, false)

    // Layout, chat and attendee switches
    VELMORA_FIELD(bool, contentIsBeingShared, setContentIsBeingShared, false)
    VELMORA_FIELD(bool, rightPanelIsSharingSomething, setRightPanelIsSharingSomething, false)
    VELMORA_FIELD(bool, isLeftPanelVisible, setIsLeftPanelVisible, true)
    VELMORA_FIELD(bool, isChatAvailableToAttendees, setIsChatAvailableToAttendees, true)
    VELMORA_FIELD(bool, isTextChatSoundNotificationOn, setIsTextChatSoundNotificationOn, false)
    VELMORA_FIELD(bool, isAttendeeListPrivate, setIsAttendeeListPrivate, false)
    VELMORA_FIELD(bool, isAttendeeListSoundNotificationOn, setIsAttendeeListSoundNotificationOn, false)
    VELMORA_FIELD(bool, allowAllAttendeesToShare, setAllowAllAttendeesToShare, false)

    // Polls
    VELMORA_FIELD(double, pollStoredCount, setPollStoredCount, std::numeric_limits<double>::quiet_NaN())
    VELMORA_FIELD(double, pollStatusNumber, setPollStatusNumber, std::numeric_limits<double>::quiet_NaN())
    VELMORA_FIELD(double, pollPrivacySettingID, setPollPrivacySettingID, 2)

    // Recording playback
    VELMORA_FIELD(amf::Value, aryRecordingScript, setAryRecordingScript, amf::Value::array())
    VELMORA_FIELD(amf::Value, aryRecordingScriptOriginal, setAryRecordingScriptOriginal, amf::Value::array())
    VELMORA_FIELD(double, totalDuration, setTotalDuration, 0)
    VELMORA_FIELD(double, totalScrubberDuration, setTotalScrubberDuration, 0)
    VELMORA_FIELD(double, recordingBeginningPointTime, setRecordingBeginningPointTime, 0)
    VELMORA_FIELD(double, recordingEndPointTime, setRecordingEndPointTime, 0)
    VELMORA_FIELD(double, editedBeginningPoint_recording_command_offset,
                  setEditedBeginningPoint_recording_command_offset, 0)
    VELMORA_FIELD(amf::Value, has_editedBeginningPoint_recording_command, setHas_editedBeginningPoint_recording_command,
                  amf::Value::null())
    VELMORA_FIELD(amf::Value, has_editedEndPoint_recording_command, setHas_editedEndPoint_recording_command,
                  amf::Value::null())

    // The log
    VELMORA_FIELD(QString, applicationLog, setApplicationLog, QStringLiteral(""))

    // Derived
    Q_PROPERTY(bool isSharingAttendee READ isSharingAttendee NOTIFY sharingRightsChanged)
    Q_PROPERTY(bool canScreenShare READ canScreenShare NOTIFY sharingRightsChanged)
    Q_PROPERTY(bool canVideoConference READ canVideoConference CONSTANT)
    Q_PROPERTY(session::PL_RootVariableVO *rootVariableVO READ rootVariableVO CONSTANT)
    Q_PROPERTY(session::User *currentUser READ currentUser CONSTANT)

public:
    // The unmuted callers at which an attendee can no longer unmute.
    static constexpr int TRIGGER_MAX_ATTENDEES_BEFORE_FORCE_QA_MODE = 25;

    // What the model is made from; set once at start, before the first getInstance.
    struct Environment
    {
        device::Scheduler *scheduler = nullptr; // none: a scheduler on Qt's event loop
        std::optional<PL_RootVariableVO::HostParameters> hostParameters;
        std::shared_ptr<HostCommandHook> host;    // none: the host bridge's commands
        std::shared_ptr<device::Browser> browser; // none: the system browser
        // Makes the server-call bridge for a fresh model after a reset.
        std::function<QObject *(PL_ModelLocator &)> makeNetConnectionHandler;
        std::shared_ptr<device::HostBridge> hostBridge = {}; // none: no host, as on a device
    };
    static void configure(Environment environment);

    // The current model, made at the first call.
    static PL_ModelLocator *getInstance();
    // Replaces the current model after an unexpected close: the fresh one keeps
    // the connection, the participant and the launch parameters, and gets a new
    // bus, server-call bridge and local-store owner. The old model stays alive,
    // inert, while the screen built on it may still be on view: a second drop
    // before a new screen has come keeps both.
    static PL_ModelLocator *resetModelAfterDisconnect();
    // Frees the models that resets have replaced once the deferred deletes
    // posted before this call have run: a screen on its way out, and whatever
    // it has scheduled till then, still reads the model it was built on.
    static void releasePreviousModelsLater();
    // Frees them at once.
    static void releasePreviousModel();
    // Frees every model; the next getInstance makes a new one (at exit, and between tests).
    static void releaseAll();

    ~PL_ModelLocator() override;

    PL_RootVariableVO *rootVariableVO() const { return m_rootVariableVO.data(); }
    User *currentUser() const { return m_currentUser.data(); }
    MessageTarget *messageTarget() const { return m_messageTarget.data(); }
    device::Scheduler &scheduler() const { return *m_scheduler; }
    // Where addresses that the meeting pushes are opened.
    device::Browser &browser() const { return *m_browser; }

    const std::shared_ptr<device::LocalStore> &plLocalSharedObject() const { return m_plLocalSharedObject; }
    void setPlLocalSharedObject(std::shared_ptr<device::LocalStore> store);
    LocalSharedObjectManager *localSharedObjectManager() const;
    // The connection's calls, when a connection is set and offers them.
    ServerCalls *serverCalls() const;

    // The host command hook: on a device it does nothing.
    void hostCommand(const QString &name, const amf::Elements &args = {});
    // The hook itself, for a sender that may outlive this model.
    const std::shared_ptr<HostCommandHook> &hostCommandHook() const { return m_host; }
    // The hosting page's callbacks and functions; without a host nothing calls back.
    device::HostBridge &hostBridge() const { return *m_hostBridge; }

    // Sets the server clock from the server's answer and ticks it every second.
    // The device's offset, minutes from local time to universal time, is read
    // from the clock unless given.
    void startServerClock(const QDateTime &serverTime, double serverTimeZoneOffset,
                          std::optional<double> deviceTimeZoneOffset = std::nullopt);
    // One tick: the clock moves a second in place, unobserved, and
    // "updateSessionTime" goes out on the current model's bus.
    void updateServerTime();
    // The statistics window, changed in place without notifying.
    amf::Value &clientStatsArrayInPlace() { return m_clientStatsArray; }

    bool isScreenShareOn() const;
    bool isSharingAttendee() const { return allowAllAttendeesToShare() || myAllowSharing(); }
    bool canScreenShare() const { return isPresenter() || isSharingAttendee(); }
    bool canVideoConference() const { return true; }

Q_SIGNALS:
    void fieldChanged(const QString &field, const QVariant &oldValue, const QVariant &newValue);
    void sharingRightsChanged();

private:
    explicit PL_ModelLocator(const Environment &environment);
    void releaseOwned(QObject *old);

    device::Scheduler *m_scheduler;
    std::shared_ptr<device::HostBridge> m_hostBridge;
    std::shared_ptr<HostCommandHook> m_host;
    std::shared_ptr<device::Browser> m_browser;
    QPointer<PL_RootVariableVO> m_rootVariableVO;
    QPointer<User> m_currentUser;
    QPointer<MessageTarget> m_messageTarget;
    std::shared_ptr<device::LocalStore> m_plLocalSharedObject;
    quint64 m_clockTimer = 0;
};

} // namespace session
