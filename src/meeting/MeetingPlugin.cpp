// The loadable meeting library: the camera manager and the in-meeting shell
// with the feature parts that the running client makes.

#include "features/audio/ConferenceCallManager.h"
#include "features/devices/WebcamManager.h"
#include "features/recording/RecordingAppManager.h"
#include "features/recording/RecordingPlaybackLogic.h"
#include "features/screenshare/WebcamScreenSharingControls.h"
#include "meeting/ConnectedApplication.h"
#include "meeting/MeetingModule.h"
#include "meeting/ShellParts.h"
#include "platform/media/CameraSource.h"
#include "session/FunctionHandlers.h"
#include "session/PL_ModelLocator.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Velmora_MeetingPlugin)

using namespace Qt::StringLiterals;

namespace meeting {

class MeetingPlugin : public QObject, public MeetingModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VELMORA_MEETING_MODULE_IID)
    Q_INTERFACES(meeting::MeetingModule)

public:
    void start(device::Scheduler &scheduler, const QString &camera) override
    {
        m_scheduler = &scheduler;
        // "capture-test": the test picture stands in for the screen-capture driver's camera.
        const bool captureTest = camera == u"capture-test"_s;
        const bool testPicture =
            captureTest || camera == u"test-picture"_s || camera == media::CameraSource::testPictureName();
        m_cameraSource = std::make_unique<media::CameraSource>(
            scheduler, testPicture, captureTest ? u"Velmora screen capture (test picture)"_s : QString());
        // The screen-capture driver shows itself among the cameras.
        screenshare::WebcamScreenSharingControls::setCameraDevices(m_cameraSource.get());
        m_webcams = std::make_unique<devices::WebcamManager>(*m_cameraSource);
    }

    session::CameraSource &cameras() override { return *m_webcams; }

    void addMeetingManagers(session::PL_ModelLocator &model) override
    {
        if (!model.conferenceCallManager())
            model.setConferenceCallManager(new audio::ConferenceCallManager());
    }

    void followRecordingNotices(session::FunctionHandlers &client) override
    {
        connect(&client, &session::FunctionHandlers::recordingStarted, this, [](bool flag) {
            recording::RecordingAppManager::onRecordingStart(flag);
        });
        connect(&client, &session::FunctionHandlers::recordingStopped, this, [] {
            recording::RecordingAppManager::onRecordingStop();
        });
    }

    void startPlayback(session::PL_ModelLocator &model) override
    {
        auto *logic = new recording::RecordingPlaybackLogic(*m_scheduler, recording::TrackBuild::registered());
        model.setORecLogic(logic);
        logic->init();
    }

    std::unique_ptr<QObject> makeShell(std::function<void()> leave) override
    {
        return std::make_unique<ConnectedApplication>(*m_scheduler, featureParts(leave));
    }

    QUrl shellSkin() const override { return ConnectedApplication::skin(); }

    ~MeetingPlugin() override { screenshare::WebcamScreenSharingControls::setCameraDevices(nullptr); }

private:
    device::Scheduler *m_scheduler = nullptr;
    // Declared in the order of their dependence, so that they go in reverse.
    std::unique_ptr<media::CameraSource> m_cameraSource;
    std::unique_ptr<devices::WebcamManager> m_webcams;
};

} // namespace meeting

#include "MeetingPlugin.moc"
