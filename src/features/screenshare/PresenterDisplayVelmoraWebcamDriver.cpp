/*
 * Runs the presenter's share through the shared WebcamScreenSharingControls instance instead of
 * the page's applet. Chosen settings start the capture; its published signal is then turned into
 * the meeting's event, and its shareFailed signal takes the view back to not sharing and shows the
 * reason. The plug-in check sets the model flags that the share button reads later. It runs last
 * in the constructor, when listeners and connections are in place.
 */
#include "PresenterDisplayVelmoraWebcamDriver.h"

#include "WebcamScreenSharingControls.h"
#include "controls/CustomAlert.h"
#include "platform/device/HostBridge.h"
#include "session/LogManager.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"

using namespace Qt::StringLiterals;

namespace screenshare {

namespace {

const QString category = u"PresenterDisplayVelmoraWebcamDriver"_s;
using session::BusEvent;
using session::MeetingEvent;

} // namespace

PresenterDisplayVelmoraWebcamDriver::PresenterDisplayVelmoraWebcamDriver(QObject *parent)
    : PresenterDisplay(category, parent),
      m_presenterPreview(new ScreenShareDisplay(this, nullptr, ScreenShareDisplay::Mode::Preview))
{
    setObjectName(u"presenterDisplayVelmoraWebcamDriver"_s);
    // The content panel's hooks first.
    creationComplete();
    auto *bus = m_model->messageTarget();
    listenForStop();
    bus->listen(MeetingEvent::ON_BUTTON_SCREENSHARE, this, [this](const BusEvent &) { shareButton(); });
    bus->listen(MeetingEvent::ON_SCREEN_SHARE_SETTINGS, this, [this](const BusEvent &event) {
        m_screenShareSettings = event.eventData();
        startScreenSharing();
    });
    listenForShareOnAndOtherContent();
    // What the page answers is not looked at; the arrival of an answer is enough to repeat the
    // check.
    m_model->hostBridge().addCallback(
        u"Plugin_resultHasPlugin"_s, this, [this](const amf::Value &) { pluginCheck(true); });

    WebcamScreenSharingControls &capture = WebcamScreenSharingControls::getInstance();
    // The screen's stream is on air: the meeting marks the presenter as sharing.
    connect(&capture, &WebcamScreenSharingControls::published, this, [this] {
        dispatchPublished(MeetingEvent::ON_SCREEN_SHARE_PUBLISH_STARTED);
    });
    // Failures that come after startScreenSharing() has returned true arrive here, when the view
    // already shows SHARING and has to be taken back.
    connect(&capture, &WebcamScreenSharingControls::shareFailed, this, [this](const QString &reason) {
        m_presenterPreview->stopPreview();
        setState(State::NOT_SHARING);
        controls::CustomAlert::show(reason, u"Screen Sharing Stopped"_s);
    });
    pluginCheck(false);
}

PresenterDisplayVelmoraWebcamDriver::~PresenterDisplayVelmoraWebcamDriver() = default;

// The stage is called by name through Qt's meta-object system, so renaming its checkLayout would
// break this without an error at compile time.
void PresenterDisplayVelmoraWebcamDriver::pluginCheck(bool withArgument)
{
    if (WebcamScreenSharingControls::getInstance().hasPlugin() || !m_model->hasScreenSharingPlugin()) {
        m_model->setHasNativeScreenSharingPlugin(true);
        m_model->setHasScreenSharingPlugin(true);
        // makePresenter goes out only from the check at construction. A check caused by the page's
        // answer does not send it, so an answer never triggers a new request.
        if (!withArgument)
            m_model->hostCommand(u"makePresenter"_s);
        setState(State::NOT_SHARING);
    } else {
        m_model->setHasNativeScreenSharingPlugin(false);
        setState(State::NO_COMPONENT);
    }
    // The stage shows or hides the share's place by the plug-in flags.
    if (QObject *stage = m_model->rightPanel())
        QMetaObject::invokeMethod(stage, "checkLayout");
}

void PresenterDisplayVelmoraWebcamDriver::shareButton()
{
    m_model->setClickedToStartSharingScreenEver(true);
    // The press is not remembered, so after an installation the presenter has to press again.
    if (!m_model->hasScreenSharingPlugin()) {
        m_model->hostBridge().callPage(u"InstallPlugin_new"_s, {true});
        return;
    }
    if (!m_model->isScreenShareOn())
        showScreenSharingOptions();
    else
        stopScreenSharing();
}

void PresenterDisplayVelmoraWebcamDriver::startScreenSharing()
{
    QString error;
    // On failure the text comes back through the pointer and is shown as it is.
    if (!WebcamScreenSharingControls::getInstance().startScreenSharing(&error)) {
        setState(State::NOT_SHARING);
        controls::CustomAlert::show(error, u"Couldn't Start Screen Sharing"_s);
        return;
    }
    // The view changes as soon as the capture has started, but the meeting learns of the share
    // only when the published signal comes.
    setState(State::SHARING);
    setStateDescription(u"You are sharing your screen."_s);
}

void PresenterDisplayVelmoraWebcamDriver::stopScreenSharing()
{
    // The model's flag decides, not the view state, so the stop listeners in the base class can
    // call this without checking first.
    if (!m_model->isScreenSharing())
        return;
    session::LogManager::infoLog(u"stopScreenSharing"_s, category);
    WebcamScreenSharingControls::getInstance().stopScreenSharing();
    m_presenterPreview->stopPreview();
    setState(State::NOT_SHARING);
}

} // namespace screenshare
