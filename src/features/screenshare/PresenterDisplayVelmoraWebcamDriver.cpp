#include "PresenterDisplayVelmoraWebcamDriver.h"

#include "ScreenSharingPreferencesModal.h"
#include "WebcamScreenSharingControls.h"
#include "controls/CustomAlert.h"
#include "features/screenshare/PL_ScreenSharingTips.h"
#include "platform/device/HostBridge.h"
#include "session/LogManager.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"
#include "session/PL_NetConnection.h"
#include "session/ServerCalls.h"

using namespace Qt::StringLiterals;

namespace screenshare {

namespace {

const QString category = u"PresenterDisplayVelmoraWebcamDriver"_s;
using session::BusEvent;
using session::MeetingEvent;

amf::Value slot(session::PL_ModelLocator *model, QStringView name)
{
    auto *slots = qobject_cast<session::SharedSlots *>(model->plMainSharedObject());
    return slots ? slots->getProperty(name) : amf::Value();
}

} // namespace

PresenterDisplayVelmoraWebcamDriver::PresenterDisplayVelmoraWebcamDriver(QObject *parent)
    : PL_CustomPanel(parent), m_model(session::PL_ModelLocator::getInstance()),
      m_presenterPreview(new ScreenShareDisplay(this, nullptr, ScreenShareDisplay::Mode::Preview))
{
    setObjectName(u"presenterDisplayVelmoraWebcamDriver"_s);
    auto *bus = m_model->messageTarget();
    // The content panel's hooks first.
    creationComplete();

    bus->listen(MeetingEvent::ON_BUTTON_SCREENSHARE_STOP, this, [this](const BusEvent &) { stopScreenSharing(); });
    bus->listen(MeetingEvent::ON_BUTTON_SCREENSHARE, this, [this](const BusEvent &) { shareButton(); });
    bus->listen(MeetingEvent::ON_SCREEN_SHARE_SETTINGS, this, [this](const BusEvent &event) {
        m_screenShareSettings = event.eventData();
        startScreenSharing();
    });
    bus->listen(MeetingEvent::SCREEN_SHARING_ON, this, [this](const BusEvent &event) {
        hideScreenSharingOptions(event.eventData());
    });
    bus->listen(MeetingEvent::YOU_TUBE_SHARING_ON, this, [this](const BusEvent &) { otherContentChanged(); });
    bus->listen(MeetingEvent::FLEX_PAPER_SHARING_ON, this, [this](const BusEvent &) { otherContentChanged(); });
    m_model->hostBridge().addCallback(
        u"Plugin_resultHasPlugin"_s, this, [this](const amf::Value &) { pluginCheck(true); });

    WebcamScreenSharingControls &capture = WebcamScreenSharingControls::getInstance();
    connect(&capture, &WebcamScreenSharingControls::shareFailed, this, [this](const QString &reason) {
        m_presenterPreview->stopPreview();
        setState(State::NOT_SHARING);
        controls::CustomAlert::show(reason, u"Screen Sharing Stopped"_s);
    });
    pluginCheck(false);
}

PresenterDisplayVelmoraWebcamDriver::~PresenterDisplayVelmoraWebcamDriver() = default;

void PresenterDisplayVelmoraWebcamDriver::pluginCheck(bool withArgument)
{
    if (WebcamScreenSharingControls::getInstance().hasPlugin() || !m_model->hasScreenSharingPlugin()) {
        m_model->setHasNativeScreenSharingPlugin(true);
        m_model->setHasScreenSharingPlugin(true);
        if (!withArgument)
            m_model->hostCommand(u"makePresenter"_s);
        setState(State::NOT_SHARING);
    } else {
        m_model->setHasNativeScreenSharingPlugin(false);
        setState(State::NO_COMPONENT);
    }
}

void PresenterDisplayVelmoraWebcamDriver::shareButton()
{
    m_model->setClickedToStartSharingScreenEver(true);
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
    if (!WebcamScreenSharingControls::getInstance().startScreenSharing(&error)) {
        setState(State::NOT_SHARING);
        controls::CustomAlert::show(error, u"Couldn't Start Screen Sharing"_s);
        return;
    }
    setState(State::SHARING);
    setStateDescription(u"You are sharing your screen."_s);
}

void PresenterDisplayVelmoraWebcamDriver::stopScreenSharing()
{
    if (!m_model->isScreenSharing())
        return;
    session::LogManager::infoLog(u"stopScreenSharing"_s, category);
    WebcamScreenSharingControls::getInstance().stopScreenSharing();
    m_presenterPreview->stopPreview();
    setState(State::NOT_SHARING);
}

void PresenterDisplayVelmoraWebcamDriver::showScreenSharingOptions()
{
    m_options = ScreenSharingPreferencesModal::open();
}

void PresenterDisplayVelmoraWebcamDriver::hideScreenSharingOptions(const amf::Value &shareOn)
{
    if (shareOn.toBool())
        ScreenSharingPreferencesModal::close(m_options);
}

void PresenterDisplayVelmoraWebcamDriver::makeViewerScreen(const session::BusEvent *)
{
    if (m_model->isScreenSharing())
        stopScreenSharing();
}

void PresenterDisplayVelmoraWebcamDriver::otherContentChanged()
{
    const bool other = slot(m_model, MeetingEvent::YOU_TUBE_SHARING_ON).toBool() ||
        slot(m_model, MeetingEvent::FLEX_PAPER_SHARING_ON).toBool();
    if (other && m_model->isScreenSharing())
        stopScreenSharing();
}

void PresenterDisplayVelmoraWebcamDriver::setStateDescription(const QString &text)
{
    if (text == m_stateDescription)
        return;
    m_stateDescription = text;
    Q_EMIT stateDescriptionChanged();
}

void PresenterDisplayVelmoraWebcamDriver::pressStop()
{
    m_model->messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::ON_BUTTON_SCREENSHARE_STOP, true));
}

void PresenterDisplayVelmoraWebcamDriver::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    session::LogManager::debugLog(u"state: "_s + PresenterStates::name(state), category);
    Q_EMIT stateChanged();
}

void PresenterDisplayVelmoraWebcamDriver::pressTips() { PL_ScreenSharingTips::open(); }

} // namespace screenshare
