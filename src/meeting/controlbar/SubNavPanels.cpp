/*
 * Connects the buttons of three panels to the rest of the meeting: actions go out as events on the
 * model's message target, as calls on SubNavPeers, or both. The audio panel keeps its own copy of
 * the volume, and setVolume depends on the order in which it tells the event listeners, the model
 * and the peer. The share panel also listens on that message target. Its events lead to
 * checkLayout, which collects facts from the model, lets screenButtons decide and signals a
 * change.
 */
#include "meeting/controlbar/SubNavPanels.h"

#include "controls/CustomAlert.h"
#include "meeting/controlbar/SubNavPeers.h"
#include "session/KissMetrics.h"
#include "session/MeetingEvent.h"
#include "session/NetConnectionEventHandler.h"
#include "session/PL_ModelLocator.h"
#include "session/SharedObjectProxy.h"

using namespace Qt::StringLiterals;
using session::MeetingEvent;

namespace meeting {

namespace {

void dispatch(session::PL_ModelLocator *model, QStringView type, bool bubbles = false,
              const amf::Value &data = amf::Value::null())
{
    // Without a model the event is dropped silently, so callers need no check of their own.
    if (model)
        model->messageTarget()->dispatchEvent(MeetingEvent(type, bubbles, false, data));
}

} // namespace

// The starting volume is read through m_model, so m_model has to stay declared before m_volume in
// the class.
AudioOptionsSubnav::AudioOptionsSubnav(SubNavPeers &peers, QObject *parent)
    : QObject(parent), m_peers(peers), m_model(session::PL_ModelLocator::getInstance()), m_volume(m_model->MIC_GAIN())
{
    setObjectName(u"audioOptionSubnav"_s);
    // onTelephone is read from the model on demand, so bindings refresh only if the model's change
    // is passed on here.
    connect(m_model, &session::PL_ModelLocator::fieldChanged, this, [this](const QString &field) {
        if (field == u"isListeningTelephone")
            Q_EMIT onTelephoneChanged();
    });
}

bool AudioOptionsSubnav::onTelephone() const { return m_model && m_model->isListeningTelephone(); }

void AudioOptionsSubnav::setVolume(double volume)
{
    // An unchanged value stops here, so a control that writes back the value just announced causes
    // no second event.
    if (volume == m_volume || !m_model)
        return;
    m_volume = volume;
    dispatch(m_model, MeetingEvent::ON_BROADCAST_AUDIO_VOL, false, amf::Value(volume));
    m_model->setMIC_GAIN(volume);
    // The peer takes the volume from the model, so this has to follow setMIC_GAIN; called earlier
    // it would hand over the old gain.
    m_peers.updateMicrophoneSettings();
    Q_EMIT volumeChanged();
}

void AudioOptionsSubnav::openAudioOptions() { dispatch(m_model, MeetingEvent::ON_BUTTON_BROADCAST_MIC_PHONE_ONLY); }

void AudioOptionsSubnav::switchToTelephone()
{
    m_peers.useTelephone();
    dispatch(m_model, MeetingEvent::ON_BUTTON_BROADCAST_MIC_PHONE_ONLY);
}

void AudioOptionsSubnav::switchToMicrophone() { m_peers.useMicrophone(); }

void RaiseHandSubnav::setMood(int status)
{
    session::KissMetrics::recordEvent(session::KissMetricsEvents::CLICKED_MOOD);
    dispatch(session::PL_ModelLocator::getInstance(),
             session::NetConnectionEventHandler::ATTENDEES_STATUS,
             true,
             amf::Value(status));
}

SharingOptionsSmall::SharingOptionsSmall(SubNavPeers &peers, QObject *parent)
    : QObject(parent), m_peers(peers), m_model(session::PL_ModelLocator::getInstance()),
      m_captureApplet(!m_model->hasNativeScreenSharingPlugin())
{
    setObjectName(u"sharingOptionsSmall"_s);
    session::MessageTarget *bus = m_model->messageTarget();
    // The applet's test result decides the screen button too: without it a result that comes after the
    // panel would leave the button hidden until some content changed.
    for (QStringView type : {MeetingEvent::CONTENT_ON,
                             MeetingEvent::SCREEN_SHARING_ON,
                             MeetingEvent::ON_SCREEN_SHARE_PUBLISH_STARTED,
                             MeetingEvent::ON_JAVA_SYSTEM_TEST_STATUS})
        bus->listen(type, this, [this](const session::BusEvent &) { checkLayout(); });
    bus->listen(MeetingEvent::FLEX_PAPER_BUTTON_CLICK, this, [this](const session::BusEvent &) { shareSlides(); });
    // Without this first pass all three buttons would stay hidden until one of the events above
    // arrived.
    checkLayout();
}

// Decides from the facts alone. A running share hides everything, and a loading plugin leaves just
// the loading sign. With the applet, a test of "outofdate" gives share if the user has never asked
// before and install if they have; a text that matches none of the four results gives neither
// button.
SharingOptionsSmall::ScreenButtons SharingOptionsSmall::screenButtons(const ScreenShareFacts &facts)
{
    ScreenButtons buttons;
    buttons.loading = facts.loadingPlugin && !facts.screenShareOn;
    if (facts.loadingPlugin || facts.screenShareOn)
        return buttons;
    if (!facts.captureApplet) {
        buttons.install = !facts.pluginReady;
        buttons.share = facts.pluginReady;
        return buttons;
    }
    const QString &test = facts.runtimeTest;
    const bool missing = test == u"notfound" || test == u"outofdate";
    buttons.install = missing && facts.askedBefore;
    buttons.share = test == u"notallowed" || test == u"pass" || (missing && !facts.askedBefore);
    return buttons;
}

void SharingOptionsSmall::checkLayout()
{
    if (!m_model || !m_model->canScreenShare())
        return;
    // The values are matched to the struct's members by position, and five of them are bool, so a
    // swapped pair would still compile.
    const ScreenShareFacts facts{!m_model->hasNativeScreenSharingPlugin(),
                                 m_model->isLoadingScreenSharing(),
                                 m_model->isScreenShareOn(),
                                 m_model->hasScreenSharingPlugin(),
                                 m_model->clickedToStartSharingScreenEver(),
                                 m_model->systemTestJavaStatus()};
    ScreenButtons buttons = screenButtons(facts);
    // The variants of the other capture path were never made, so the rule leaves them be.
    if (facts.captureApplet != m_captureApplet) {
        // Only install and share keep their old state; loading still follows the new facts.
        buttons.install = m_buttons.install;
        buttons.share = m_buttons.share;
    }
    if (buttons == m_buttons)
        return;
    m_buttons = buttons;
    Q_EMIT screenButtonsChanged();
}

void SharingOptionsSmall::shareScreen()
{
    if (!m_model)
        return;
    // A share that is on but not our own belongs to someone else. Our own running share passes
    // this test and the event is sent again.
    if (m_model->isScreenShareOn() && !m_model->isScreenSharing()) {
        controls::CustomAlert::show(u"Another presenter is currently sharing their screen.  Please wait for them to "
                                    u"finish sharing in order to be able to "_s +
                                        u"start screen sharing."_s,
                                    u"Screen Sharing Is Currently In Use"_s);
        return;
    }
    // The cast gives null for a missing or different object; the flags are then left alone and the
    // event still goes out. Otherwise both are cleared before listeners hear of the screen share.
    if (auto *slots = qobject_cast<session::SharedObjectProxy *>(m_model->plMainSharedObject())) {
        slots->setProperty(MeetingEvent::FLEX_PAPER_SHARING_ON.toString(), amf::Value(false));
        slots->setProperty(MeetingEvent::YOU_TUBE_SHARING_ON.toString(), amf::Value(false));
    }
    dispatch(m_model, MeetingEvent::ON_BUTTON_SCREENSHARE, true);
    session::KissMetrics::recordEvent(session::KissMetricsEvents::CLICKED_SCREEN_SHARING);
}

void SharingOptionsSmall::shareWebVideo()
{
    m_peers.openLoader(SubNavPeers::Loader::WebVideo);
    session::KissMetrics::recordEvent(session::KissMetricsEvents::CLICKED_SHARE_VIDEO);
}

void SharingOptionsSmall::shareSlides()
{
    m_peers.openLoader(SubNavPeers::Loader::Document);
    session::KissMetrics::recordEvent(session::KissMetricsEvents::CLICKED_SHARE_PRESENTATION);
}

void SharingOptionsSmall::togglePolls()
{
    if (m_peers.isPollWindowShown()) {
        m_peers.hidePollPopup();
        return;
    }
    session::KissMetrics::recordEvent(session::KissMetricsEvents::CLICKED_POLLS);
    m_peers.displayPollPopup();
    // The share panel listens for this event itself, so opening the poll window also runs
    // checkLayout.
    dispatch(m_model, MeetingEvent::CONTENT_ON);
}

} // namespace meeting
