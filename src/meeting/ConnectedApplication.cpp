/*
 * Builds the meeting screen in two stages and holds its parts. The constructor makes the attendee
 * list, the chat and the control or playback bar; user_init() makes the stage, the layout manager
 * and the backdrop, at once in playback and otherwise when the attendance list arrives. Parts come
 * from makers handed in, and a missing maker leaves its part out. Other code reaches the right
 * panel, layout manager and control bar through the model, so the destructor withdraws them there.
 * Role events switch the state, swipes move the left panel and two key chords toggle pop-ups.
 */
#include "meeting/ConnectedApplication.h"

#include "features/recording/RecordingAppManager.h"
#include "meeting/DockPlaces.h"
#include "meeting/EasterEggModal.h"
#include "meeting/LogDisplay.h"
#include "session/LogManager.h"
#include "session/MeetingEvent.h"
#include "session/NetConnectionEventHandler.h"
#include "session/PL_ModelLocator.h"

#include <QLibraryInfo>

using namespace Qt::StringLiterals;
using session::BusEvent;
using session::MeetingEvent;

namespace meeting {

namespace {
const QString kCategory = u"ConnectedApplication"_s;

session::PL_ModelLocator &model() { return *session::PL_ModelLocator::getInstance(); }
bool inPlayback() { return model().rootVariableVO()->isRecordingPlayback(); }
bool inRecorder() { return model().rootVariableVO()->isRecordingApp(); }
} // namespace

ConnectedApplication::ConnectedApplication(device::Scheduler &scheduler, Parts parts, QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_parts(std::move(parts))
{
    if (m_parts.attendeeList)
        m_userList = m_parts.attendeeList(this);
    if (m_parts.chat)
        m_chat = m_parts.chat(this);
    // The initial state is entered while the screen initialises: in a live
    // meeting the control bar exists from here on.
    enterState(State::Viewer);

    if (inPlayback()) {
        // The script is still on its way: the bar hears the recording's start whenever it comes.
        if (m_parts.playbackBar)
            m_playbackBar = m_parts.playbackBar(this);
        // Playback does not wait for the attendance list event that a live meeting starts from.
        user_init();
        return;
    }
    model().messageTarget()->listen(
        MeetingEvent::ATTENDANCE_LIST_INIT, this, [this](const BusEvent &) { user_init(); });
}

ConnectedApplication::~ConnectedApplication()
{
    // The model refers to these weakly; they go with the screen.
    auto &m = model();
    // Each entry is cleared only if it is still this screen's own, so one registered since by
    // another screen stays.
    if (m.rightPanel() == m_rightPanel.get())
        m.setRightPanel(nullptr);
    if (m.appLayoutManager() == m_layout.get())
        m.setAppLayoutManager(nullptr);
    if (m.sessionMainControls() == m_controlBar.object.get())
        m.setSessionMainControls(nullptr);
}

QUrl ConnectedApplication::skin() { return QUrl(u"qrc:/Velmora/Meeting/ConnectedApplicationSkin.qml"_s); }

QString ConnectedApplication::runtimeVersion() { return QLibraryInfo::version().toString(); }

LogDisplay *ConnectedApplication::logDisplay() const { return m_logDisplay; }

EasterEggModal *ConnectedApplication::easterEggDisplay() const { return m_easterEggDisplay; }

void ConnectedApplication::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    Q_EMIT visibleChanged();
}

void ConnectedApplication::makePresenterScreen() { setState(State::Presenter); }

void ConnectedApplication::makeViewerScreen() { setState(State::Viewer); }

void ConnectedApplication::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    // Entered before the signal, so that listeners to stateChanged find the new state's control
    // bar in place.
    enterState(state);
    Q_EMIT stateChanged();
}

void ConnectedApplication::enterState(State state)
{
    if (state == State::Viewer) {
        if (inRecorder()) {
            m_controlBarAreaVisible = false;
            // The recorder's host page hears of the recording and tells the server of its sessions.
            recording::RecordingAppManager::forRecorderWithHost();
            return;
        }
        // The model's entry is the test for an existing bar: a role change keeps the bar it finds
        // and makes one only when there is none.
        if (!inPlayback() && !model().sessionMainControls())
            makeControlBar(u"viewer"_s);
        return;
    }
    if (!model().sessionMainControls())
        makeControlBar(u"presenter"_s);
}

void ConnectedApplication::makeControlBar(const QString &state)
{
    if (!m_parts.controlBar)
        return;
    m_controlBar = m_parts.controlBar(this, state);
    // Registered before the signal, so a listener can already find the bar through the model.
    model().setSessionMainControls(m_controlBar.object.get());
    Q_EMIT controlBarChanged();
}

// Runs the second stage in a fixed order: role events, stage, server requests, polls, layout,
// backdrop. m_initComplete is set at the end, and later calls then only log and return.
void ConnectedApplication::user_init()
{
    session::LogManager::infoLog(u"user_init"_s, kCategory);
    if (m_initComplete) {
        session::LogManager::infoLog(u"user_init completed"_s, kCategory);
        return;
    }
    auto &m = model();
    auto *bus = m.messageTarget();
    bus->unlisten(MeetingEvent::ATTENDANCE_LIST_INIT, this);
    bus->listen(MeetingEvent::MAKE_PRESENTER_SCREEN, this, [this](const BusEvent &) { makePresenterScreen(); });
    bus->listen(MeetingEvent::MAKE_VIEWER_SCREEN, this, [this](const BusEvent &) { makeViewerScreen(); });

    // The right panel changes the backdrop through these three callbacks without knowing this
    // class. Each signals only when its value differs, and a fade is an opacity of 0, its end an
    // opacity of 1.
    RightPanel::Backdrop backdrop{[this](double blur) {
                                      if (blur != m_backgroundBlur) {
                                          m_backgroundBlur = blur;
                                          Q_EMIT backdropChanged();
                                      }
                                  },
                                  [this](double blur) {
                                      if (blur != m_logoBlur) {
                                          m_logoBlur = blur;
                                          Q_EMIT backdropChanged();
                                      }
                                  },
                                  [this](bool fade) {
                                      const double opacity = fade ? 0 : 1;
                                      if (opacity != m_backgroundOpacity) {
                                          m_backgroundOpacity = opacity;
                                          Q_EMIT backdropChanged();
                                      }
                                  }};
    RightPanel::Strip strip;
    if (m_parts.subNavigation) {
        Part part = m_parts.subNavigation(this);
        strip = {std::move(part.object), part.skin};
    }
    const auto panel = [this](const std::function<Part(QObject *)> &make) -> ScreenPartMaker {
        if (!make)
            return {};
        // Defers the making: the content panel is built when the returned function is called. The
        // maker is captured by copy because that call can come after user_init() has returned.
        return [this, make] { return make(this); };
    };
    ContentSharing::Panels panels{panel(m_parts.screenShare), panel(m_parts.webVideo), panel(m_parts.slides)};
    // The strip stands on the stage, which reads it from the model.
    if (m_parts.videoConference)
        m_videoConference = m_parts.videoConference(this);
    m_rightPanel = std::make_unique<RightPanel>(m_scheduler, std::move(backdrop), std::move(strip), std::move(panels));
    // The model learns of the panel before addedToDisplay(), so code reached from that call can
    // look it up there.
    m.setRightPanel(m_rightPanel.get());
    m_rightPanel->addedToDisplay();

    if (!inPlayback()) {
        QObject *bridge = m.conferenceCallManager();
        // The bridge is known only as a QObject, so the property is read by name. A bridge without
        // that property yields an invalid value, which counts as false, and no connection is
        // started.
        if (bridge && bridge->property("isConferenceCallingAssignedToAccount").toBool())
            QMetaObject::invokeMethod(bridge, "connect");
        bus->dispatchEvent(MeetingEvent(session::NetConnectionEventHandler::CLIENT_SERVER_TIME, true, false));
        bus->dispatchEvent(MeetingEvent(session::NetConnectionEventHandler::GET_RECORDING_STATUS, true, false));
    }
    // After the stage: the poll manager may show a running poll over it at once.
    if (m_parts.polls)
        m_parts.polls(this);

    m_layout = std::make_unique<AppLayoutManager>(m_scheduler);
    m.setAppLayoutManager(m_layout.get());
    // Connected before init(), which places the panels and may change the visibility straight
    // away.
    connect(&m, &session::PL_ModelLocator::isLeftPanelVisibleChanged, this, &ConnectedApplication::leftPanelChanged);
    m_layout->init();

    const auto *launch = m.rootVariableVO();
    // Uses the waiting screen's rules, so both screens show the same pictures for the same launch
    // values.
    m_background = AttendeeWaitingScreen::backgroundFor(launch->bg());
    m_logo = AttendeeWaitingScreen::logoFor(launch->logo());
    m_scheduler.after(this, kLeftPanelDelayMs, [this] { setLeftPanel(m_leftPanelShown, 0); });

    // Set before initCompleteChanged, so listeners read the finished state; from here on
    // keyReleased() reacts too.
    m_initComplete = true;
    m_timeLoaded = m_scheduler.currentDateTime();
    m_timeLoadedMs = m_scheduler.now();
    Q_EMIT backdropChanged();
    Q_EMIT initCompleteChanged();
    session::LogManager::infoLog(u"user_init completed"_s, kCategory);
}

void ConnectedApplication::keyReleased(int key, int modifiers)
{
    const auto both = Qt::ControlModifier | Qt::ShiftModifier;
    // Both Ctrl and Shift must be held, but further modifiers do not matter: Ctrl+Shift+Alt+D
    // still passes, Ctrl+D does not.
    if (!m_initComplete || (Qt::KeyboardModifiers(modifiers) & both) != both)
        return;
    if (key == Qt::Key_D)
        toggleLogDisplay();
    else if (key == Qt::Key_E)
        toggleEasterEgg();
}

void ConnectedApplication::toggleLogDisplay()
{
    if (m_logDisplay) {
        m_logDisplay->close();
        m_logDisplay = nullptr;
        return;
    }
    // The pop-up list takes ownership, and m_logDisplay only points at the display. The callback
    // clears that pointer when the display goes by another way, so the next key press opens a new
    // one instead of touching the old.
    auto display = std::make_unique<LogDisplay>(m_popUps, [this] { m_logDisplay = nullptr; });
    m_logDisplay = display.get();
    m_popUps.open(std::move(display), LogDisplay::skin(), false);
}

void ConnectedApplication::toggleEasterEgg()
{
    if (m_easterEggDisplay) {
        m_easterEggDisplay->closeDialogBox();
        m_easterEggDisplay = nullptr;
        return;
    }
    // Follows the same pattern as the log display: the pointer does not own the dialog, and the
    // callback resets it.
    m_easterEggDisplay = session::PL_ModalDialogPanel::open(
        m_popUps, std::make_unique<EasterEggModal>(runtimeVersion(), [this] { m_easterEggDisplay = nullptr; }), false);
}

QRectF ConnectedApplication::dockedPanelPlace(bool chat, double dockWidth)
{
    const DockPlaces places = dockPlaces(dockWidth);
    // Only the horizontal place and the width carry meaning; the top and height are left at 0.
    return QRectF(chat ? places.chatX : places.listX, 0, places.width, 0);
}

void ConnectedApplication::swipeLeftPanel(double dx)
{
    // A negative dx hides the panel, a positive one brings it back to x 0, and a dx of 0 changes
    // nothing.
    if (dx < 0)
        setLeftPanel(false, kLeftPanelHiddenX);
    else if (dx > 0)
        setLeftPanel(true, 0);
}

// Needs both the user's own choice and the meeting's switches: a panel swiped open still counts as
// hidden while the model hides it.
bool ConnectedApplication::leftPanelShown() const { return m_leftPanelShown && model().isLeftPanelVisible(); }

void ConnectedApplication::setLeftPanel(bool shown, double x)
{
    if (shown == m_leftPanelShown && x == m_leftPanelX)
        return;
    m_leftPanelShown = shown;
    m_leftPanelX = x;
    // There is no layout manager until user_init() has made one. The check comes before the signal
    // because leftPanelShown() also reads the model's visibility.
    if (m_layout)
        m_layout->checkLeftPanel();
    Q_EMIT leftPanelChanged();
}

} // namespace meeting
