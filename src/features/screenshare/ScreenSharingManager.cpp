/*
 * Decides whether the panel shows the viewer's or the presenter's side of screen sharing.
 * Connection and sharing events lead to applyStateRule(), which reads the model's flags and passes
 * the result to setState(). The viewer display exists from the start, while the presenter display
 * is made on the first entry into the presenter state and then kept. Its kind depends on whether
 * the capture driver is present, and presenterSkin() follows from that kind.
 */
#include "ScreenSharingManager.h"

#include "PresenterDisplayJava.h"
#include "PresenterDisplayVelmoraWebcamDriver.h"
#include "ViewerDisplay.h"
#include "WebcamScreenSharingControls.h"
#include "session/LogManager.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"
#include "session/PL_NetConnection.h"

using namespace Qt::StringLiterals;

namespace screenshare {

namespace {
const QString category = u"ScreenSharingManager"_s;
}

ScreenSharingManager::ScreenSharingManager(QObject *parent, rtmp::Connection *connection)
    : PL_CustomPanel(parent), m_model(session::PL_ModelLocator::getInstance()),
      m_viewerDisplay(new ViewerDisplay(this, connection))
{
    // Called in the constructor's body, when m_model and m_viewerDisplay are already set.
    creationComplete();
    m_model->setScreenShare(this);
}

void ScreenSharingManager::PL_CustomPanel_creationCompleteHandler()
{
    using session::BusEvent;
    using session::MeetingEvent;
    PL_CustomPanel::PL_CustomPanel_creationCompleteHandler();
    // The event's value is not looked at; the rule reads the current flags from the model, so on
    // and off are handled alike.
    m_model->messageTarget()->listen(
        MeetingEvent::SCREEN_SHARING_ON, this, [this](const BusEvent &) { applyStateRule(); });
    if (m_model->rootVariableVO()->isRecordingPlayback())
        session::LogManager::debugLog(u"isRecordingPlayback: true"_s, category);
    session::LogManager::debugLog(u"init"_s, category);
}

ScreenSharingManager::~ScreenSharingManager() = default;

void ScreenSharingManager::onConnect(const session::BusEvent *event)
{
    PL_CustomPanel::onConnect(event);
    applyStateRule();
    session::LogManager::debugLog(u"onConnect - complete"_s, category);
}

void ScreenSharingManager::makePresenterScreen(const session::BusEvent *)
{
    // Entering the state first makes sure a presenter display exists. The rule then has the last
    // word and may go back to Viewer, for instance while someone else is sharing.
    setState(State::Presenter);
    applyStateRule();
}

// Unlike makePresenterScreen() it does not apply the rule, so Viewer holds until the next event or
// call that does.
void ScreenSharingManager::makeViewerScreen(const session::BusEvent *) { setState(State::Viewer); }

QString ScreenSharingManager::returnState() const
{
    return (m_state == State::Presenter ? PRESENTER : VIEWER).toString();
}

bool ScreenSharingManager::enterViewState(QStringView name)
{
    // An unknown name returns false and leaves the state as it was.
    if (name == PRESENTER)
        setState(State::Presenter);
    else if (name == VIEWER)
        setState(State::Viewer);
    else
        return false;
    return true;
}

void ScreenSharingManager::applyStateRule()
{
    State state = State::Viewer;
    // Someone else's share comes before the right to present: with a share on and this participant
    // neither sharing nor starting, the result is Viewer even if canScreenShare() is true. When
    // the share is the participant's own, this test fails and canScreenShare() decides. Without
    // that right the state stays Viewer.
    if (m_model->isScreenShareOn() && !m_model->isScreenSharing() && !m_model->isStartingScreenSharing())
        state = State::Viewer;
    else if (m_model->canScreenShare())
        state = State::Presenter;
    setState(state);
    session::LogManager::debugLog(state == State::Viewer ? u"state: Viewer"_s : u"state: Presenter"_s, category);
}

void ScreenSharingManager::setState(State state)
{
    // Done before the comparison and the signals, so the display exists when the skin hears of the
    // presenter state, and also when the state was Presenter already.
    if (state == State::Presenter)
        choosePresenterDisplay();
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
    Q_EMIT currentStateChanged();
}

void ScreenSharingManager::choosePresenterDisplay()
{
    // The choice is made once. A driver that appears later does not replace the display, which may
    // be in the middle of a share.
    if (m_presenterDisplay)
        return;
    const bool driver = WebcamScreenSharingControls::getInstance().hasPlugin();
    // The model learns the result before the display is constructed, so the display can already
    // rely on it.
    m_model->setHasNativeScreenSharingPlugin(driver);
    if (driver)
        m_presenterDisplay = new PresenterDisplayVelmoraWebcamDriver(this);
    else
        m_presenterDisplay = new PresenterDisplayJava(this);
    session::LogManager::infoLog(
        driver ? u"presenter display: capture driver"_s : u"presenter display: capture applet"_s, category);
    Q_EMIT presenterDisplayChanged();
}

QUrl ScreenSharingManager::presenterSkin() const
{
    // The type of the display picks the skin, so the two cannot disagree. Before a display is
    // chosen both casts give null and the URL is empty.
    if (qobject_cast<PresenterDisplayVelmoraWebcamDriver *>(m_presenterDisplay))
        return QUrl(u"qrc:/Velmora/ScreenShare/PresenterDisplayVelmoraWebcamDriverSkin.qml"_s);
    if (qobject_cast<PresenterDisplayJava *>(m_presenterDisplay))
        return QUrl(u"qrc:/Velmora/ScreenShare/PresenterDisplayJavaSkin.qml"_s);
    return {};
}

} // namespace screenshare
