/*
 * Holds the current model and those that resets have replaced, and builds, swaps and frees them.
 * configure() stores the environment from which getInstance() makes a model on demand. After a
 * drop, resetModelAfterDisconnect() moves the participant and launch parameters to a fresh model
 * and parks the old one until a release call. Each model owns its own bus, through which its clock
 * ticks and host commands are tied in, but both look up the current model when they run.
 */
#include "session/PL_ModelLocator.h"

#include "platform/device/Browser.h"
#include "platform/device/HostBridge.h"
#include "platform/device/LocalStore.h"
#include "platform/device/QtScheduler.h"
#include "session/Constants.h"
#include "session/LocalSharedObjectManager.h"
#include "session/MeetingEvent.h"
#include "session/MessageTarget.h"
#include "session/ServerCalls.h"
#include "session/User.h"

#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace session {

namespace {

struct Models
{
    // Declared first, so it is destroyed after the models, which were made from it.
    PL_ModelLocator::Environment environment;
    std::unique_ptr<PL_ModelLocator> current;
    std::vector<std::unique_ptr<PL_ModelLocator>> previous;
};

Models &models()
{
    static Models instance;
    return instance;
}

device::Scheduler &defaultScheduler()
{
    static device::QtScheduler scheduler;
    return scheduler;
}

} // namespace

void HostCommandHook::command(const QString &, const amf::Elements &) {}

namespace {

// Host commands go to the host bridge, which drops them when there is no host.
class BridgeCommands final : public HostCommandHook
{
public:
    explicit BridgeCommands(std::shared_ptr<device::HostBridge> bridge) : m_bridge(std::move(bridge)) {}
    void command(const QString &name, const amf::Elements &args) override { m_bridge->command(name, args); }

private:
    // Shared, so that a sender holding the hook after the model has gone still has a bridge to
    // call.
    std::shared_ptr<device::HostBridge> m_bridge;
};

} // namespace

// A model already made keeps the services it copied; only makeNetConnectionHandler is read again,
// at each reset.
void PL_ModelLocator::configure(Environment environment) { models().environment = std::move(environment); }

PL_ModelLocator *PL_ModelLocator::getInstance()
{
    // `current` is filled only after the constructor returns, so nothing that runs during
    // construction may call getInstance(): it would start building another model.
    Models &m = models();
    if (!m.current)
        m.current.reset(new PL_ModelLocator(m.environment));
    return m.current.get();
}

PL_ModelLocator *PL_ModelLocator::resetModelAfterDisconnect()
{
    Models &m = models();
    // Emptying `current` first is what makes getInstance() build a new model; from then on every
    // caller gets the fresh one. With no old model there is nothing to carry over.
    std::unique_ptr<PL_ModelLocator> old = std::move(m.current);
    PL_ModelLocator *fresh = getInstance();
    if (!old)
        return fresh;

    fresh->setPlNetConnection(old->plNetConnection());
    if (User *user = old->currentUser()) {
        // The participant is a child of the old model and would be deleted with it, so it changes
        // parent first. The participant that the constructor made is then deleted and the field
        // written directly. The old model's pointer still leads to the kept one.
        user->setParent(fresh);
        delete fresh->m_currentUser.data();
        fresh->m_currentUser = user;
        // A presenter whom the server made an attendee stays one: the launch
        // parameters still say presenter, but the kept participant no longer is.
        if (user->priority() != PL_Constants::PRIORITY_PRESENTER)
            fresh->setIsPresenter(false);
    }
    if (PL_RootVariableVO *parameters = old->rootVariableVO()) {
        parameters->setParent(fresh);
        delete fresh->m_rootVariableVO.data();
        fresh->m_rootVariableVO = parameters;
    }
    // Made only now, so that the factory sees a model that already has the connection, participant
    // and launch parameters.
    if (m.environment.makeNetConnectionHandler)
        fresh->setNetConnectionHandler(m.environment.makeNetConnectionHandler(*fresh));
    if (old->plLocalSharedObject())
        fresh->setMainLocalSharedObjectManager(new LocalSharedObjectManager(*fresh, old->plLocalSharedObject()));

    // Parked rather than deleted, so pointers to it stay valid until one of the release functions
    // runs.
    m.previous.push_back(std::move(old));
    return fresh;
}

void PL_ModelLocator::releasePreviousModelsLater()
{
    // Deferred deletes run in the order they were posted, so these follow the old screen's.
    for (std::unique_ptr<PL_ModelLocator> &old : std::exchange(models().previous, {}))
        old.release()->deleteLater();
}

void PL_ModelLocator::releasePreviousModel() { models().previous.clear(); }

void PL_ModelLocator::releaseAll()
{
    releasePreviousModel();
    models().current.reset();
}

// Missing services get defaults here, which lets scheduler(), browser() and hostBridge()
// dereference without a check. The bridge is declared before the hook because the default hook is
// built from it.
PL_ModelLocator::PL_ModelLocator(const Environment &environment)
    : m_scheduler(environment.scheduler ? environment.scheduler : &defaultScheduler()),
      m_hostBridge(environment.hostBridge ? environment.hostBridge : std::make_shared<device::NoHostBridge>()),
      m_host(environment.host ? environment.host : std::make_shared<BridgeCommands>(m_hostBridge)),
      m_browser(environment.browser ? environment.browser : std::make_shared<device::DesktopBrowser>())
{
    m_messageTarget = new MessageTarget(this);
    m_messageTarget->setHostForward(this, [](const MeetingEvent &event) {
        // The launch parameters of the model current now, not of the bus's own.
        PL_ModelLocator *model = getInstance();
        if (model->rootVariableVO()->ve())
            model->hostCommand(event.type(), {event.eventData()});
    });
    // Fields are written directly from here on, since nobody can be connected to a model still
    // under construction.
    m_currentServerTime = m_scheduler->currentDateTime();
    m_currentUser = new User(this);
    m_rootVariableVO = new PL_RootVariableVO(environment.hostParameters, this);
    m_currentUser->setName(m_rootVariableVO->screenName());
    const QString sessionId = m_rootVariableVO->presentationSessionId();
    // No session id in the launch parameters gives 0; otherwise the text is converted to a number.
    m_sessionID = sessionId.isNull() ? 0.0 : amf::stringToNumber(sessionId);
    m_isPresenter = m_rootVariableVO->isPresenter();
    m_currentUser->setPriority(m_isPresenter ? PL_Constants::PRIORITY_PRESENTER : PL_Constants::PRIORITY_AUDIENCE);
    m_isMobile = true;

    // canScreenShare and isSharingAttendee are computed from these three flags, so a change in one
    // of them has to announce both. A new flag in those getters needs its own connection here.
    connect(this, &PL_ModelLocator::isPresenterChanged, this, &PL_ModelLocator::sharingRightsChanged);
    connect(this, &PL_ModelLocator::allowAllAttendeesToShareChanged, this, &PL_ModelLocator::sharingRightsChanged);
    connect(this, &PL_ModelLocator::myAllowSharingChanged, this, &PL_ModelLocator::sharingRightsChanged);
}

PL_ModelLocator::~PL_ModelLocator()
{
    // The managers go first, while the bus they listen on still exists.
    const QList<QObject *> children = this->children();
    // Works on a copy of the list, because each delete removes the child from the original. The
    // three objects skipped are left to the QObject destructor, so a manager can still use them in
    // its own.
    for (QObject *child : children)
        if (child != m_messageTarget && child != m_rootVariableVO && child != m_currentUser)
            delete child;
}

// The owning setters call this after their signals, so observers of the change could still read
// the old manager; deleteLater() also lets a manager be replaced from within its own call.
void PL_ModelLocator::releaseOwned(QObject *old)
{
    if (!old)
        return;
    // The replaced manager hears nothing more, even before it is deleted.
    m_messageTarget->unlistenAll(old);
    old->deleteLater();
}

void PL_ModelLocator::setPlLocalSharedObject(std::shared_ptr<device::LocalStore> store)
{
    m_plLocalSharedObject = std::move(store);
}

LocalSharedObjectManager *PL_ModelLocator::localSharedObjectManager() const
{
    // Null when no manager is set or when the one set is of another class.
    return qobject_cast<LocalSharedObjectManager *>(mainLocalSharedObjectManager());
}

ServerCalls *PL_ModelLocator::serverCalls() const { return qobject_cast<ServerCalls *>(plNetConnection()); }

void PL_ModelLocator::hostCommand(const QString &name, const amf::Elements &args) { m_host->command(name, args); }

void PL_ModelLocator::startServerClock(const QDateTime &serverTime, double serverTimeZoneOffset,
                                       std::optional<double> deviceTimeZoneOffset)
{
    // Minutes that turn the device's local time into universal time.
    const double deviceOffset = deviceTimeZoneOffset
        ? *deviceTimeZoneOffset
        : -m_scheduler->currentDateTime().toLocalTime().offsetFromUtc() / 60.0;
    // Shifts the server's time by the difference of the two offsets. A device two hours ahead of
    // universal time has -120; with a server offset of 300 the shift is (-120 - 300) * 60,000 =
    // -25,200,000 ms, seven hours back. Equal offsets leave the time as it came.
    setCurrentServerTime(serverTime.addMSecs(qint64((deviceOffset - serverTimeZoneOffset) * 60'000)));
    // Without this a second call would leave two timers running and the clock would gain a second
    // every second.
    device::cancelTimer(*m_scheduler, m_clockTimer);
    m_clockTimer = m_scheduler->every(this, 1000, [this] { updateServerTime(); });
}

void PL_ModelLocator::updateServerTime()
{
    // Advanced before the event goes out, so that a listener reading this clock gets the new
    // second.
    m_currentServerTime = m_currentServerTime.addMSecs(1000);
    getInstance()->messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::UPDATE_SESSION_TIME, true));
}

bool PL_ModelLocator::isScreenShareOn() const
{
    auto *sharedSlots = qobject_cast<SharedSlots *>(plMainSharedObject());
    // False while there is no main shared object, or when it offers no slots.
    return sharedSlots && sharedSlots->getProperty(MeetingEvent::SCREEN_SHARING_ON).toBool();
}

} // namespace session
