/*
 * Decides when the poll window is on screen. It listens on the meeting model's bus, stores the
 * poll status in the model and opens or hides the window to match; the window itself handles
 * voting. One manager serves the process and is attached to another model when the screen changes.
 * In a replay it also keeps the recorded poll, which a seek discards together with the window.
 */
#include "features/polls/PollManager.h"

#include "controls/PopUpLayer.h"
#include "features/polls/PollContainer.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"
#include "session/ServerCalls.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;
using session::BusEvent;
using session::MeetingEvent;

namespace polls {

// The layer is set before attach(), because attaching can apply a running poll's status and open
// the window straight away.
PollManager::PollManager(QObject *parent, controls::PopUpLayer *layer) : QObject(parent), m_layer(layer)
{
    attach(session::PL_ModelLocator::getInstance());
}

PollManager::~PollManager() { hidePollPopup(); }

namespace {
QPointer<PollManager> s_instance;
}

// s_instance is set only after the constructor has returned, so code reached while attaching must
// use the manager it is handed and not call getInstance(), which would make a second one. The
// QPointer turns null when the application deletes the manager.
PollManager *PollManager::getInstance()
{
    if (!s_instance)
        s_instance = new PollManager(QCoreApplication::instance()); // the application owns it
    return s_instance;
}

PollManager *PollManager::made() { return s_instance; }

PollManager *PollManager::forScreen(controls::PopUpLayer *layer, session::PL_ModelLocator *model)
{
    if (!s_instance) {
        // Not made through getInstance(): the first status it applies opens over `layer` already.
        auto *manager = new PollManager(QCoreApplication::instance(), layer);
        s_instance = manager;
        return manager;
    }
    // The layer is replaced before attach(), so a window opened by the new model's status goes
    // over the new screen.
    s_instance->setPopUpLayer(layer);
    if (s_instance->m_model != model)
        s_instance->attach(model);
    return s_instance;
}

void PollManager::setPopUpLayer(controls::PopUpLayer *layer) { m_layer = layer; }

controls::PopUpLayer *PollManager::layer() const { return m_layer ? m_layer.data() : controls::PopUpLayer::main(); }

void PollManager::attach(session::PL_ModelLocator *model)
{
    // A window of the replaced model's screen belongs to that screen.
    if (m_model != model)
        hidePollPopup();
    // Attaching the same model again would otherwise leave two sets of listeners. This and the
    // hiding above still need the old m_model, so the pointer changes only afterwards.
    if (m_model)
        m_model->messageTarget()->unlistenAll(this);
    m_model = model;
    if (!model)
        return;
    model->setPollManagerInstance(this);
    auto *bus = model->messageTarget();
    bus->listen(MeetingEvent::POLL_STATUS, this, [this](const BusEvent &event) {
        m_model->setPollStatusNumber(event.eventData().toNumber());
        pollStatus(m_model->pollStatusNumber());
    });
    bus->listen(MeetingEvent::SESSION_STATUS_ID, this, [this](const BusEvent &) {
        if (m_window && m_model->sessionStatusID() == 3)
            hidePollPopup();
    });
    if (model->rootVariableVO()->isRecordingPlayback()) {
        bus->listen(MeetingEvent::POLL_CREATE, this, [this](const BusEvent &event) { recordedPollCreate(event); });
        bus->listen(MeetingEvent::POLL_CLEAR, this, [this](const BusEvent &) { m_recordedPoll.reset(); });
        // A seek puts the poll and its votes away; the replay that follows brings back a poll still on at the target.
        bus->listen(MeetingEvent::ON_RECORDING_SEEK, this, [this](const BusEvent &) {
            hidePollPopup();
            m_recordedPoll.reset();
            // NaN equals no status code, so until the replay sends a status neither voting nor
            // results count as on.
            m_model->setPollStatusNumber(std::numeric_limits<double>::quiet_NaN());
        });
        // A replay delivers its status as events, so no starting value is read from the main
        // object.
        return;
    }
    const auto *slots = qobject_cast<session::SharedSlots *>(model->plMainSharedObject());
    const amf::Value status = slots ? slots->getProperty(MeetingEvent::POLL_STATUS) : amf::Value();
    if (!status.isMissing()) {
        model->setPollStatusNumber(status.toNumber());
        pollStatus(model->pollStatusNumber());
    }
}

void PollManager::pollStatus(double status)
{
    // A presenter keeps the window when the poll is put away, since the stored polls are managed
    // there; for others it closes. A status outside these codes, NaN included, changes nothing.
    if (status == PollCodes::POLL_STATUS_ID_POLL_NOT_VISIBLE) {
        if (m_window && !m_model->isPresenter())
            hidePollPopup();
    } else if (status == PollCodes::POLL_STATUS_ID_POLL_IN_PROGRESS ||
               status == PollCodes::POLL_STATUS_ID_POLL_RESULTS_SHOWN) {
        if (!m_window)
            displayPollPopup();
    }
}

void PollManager::displayPollPopup()
{
    if (m_window || !m_model)
        return;
    // The meeting screen keeps a first window ready, unshown; a window is shown once.
    std::unique_ptr<PollContainer> window;
    if (auto *ready = qobject_cast<PollContainer *>(m_model->pollsInstance()); ready && !ready->isOpen()) {
        // The ready window leaves its parent so that the unique_ptr is its only owner; otherwise
        // both could delete it.
        ready->setParent(nullptr);
        window.reset(ready);
    } else {
        window = std::make_unique<PollContainer>(this);
    }
    m_window = window.get();
    m_model->setPollsInstance(m_window);
    connect(m_window, &PollContainer::hideRequested, this, &PollManager::hidePollPopup);
    connect(m_window, &QObject::destroyed, this, [this] {
        if (m_model)
            m_model->setPollsInstance(nullptr);
        Q_EMIT popUpReferenceChanged();
    });
    // The layer used is remembered, as setPopUpLayer() may change the current one before this
    // window is closed.
    m_windowLayer = layer();
    if (m_windowLayer) {
        session::PL_ModalDialogPanel::open(*m_windowLayer, std::move(window), false);
        // The audio set-up asks for an answer: it stays over the poll window.
        if (QObject *strip = m_model->videoConference())
            m_windowLayer->bringToFront(strip->property("talkPreviewer").value<QObject *>());
    } else {
        // No layer (no screen): the window lives until hidden.
        window.release()->setParent(this);
        // No layer opens the window here, so its listening is started by hand.
        m_window->init();
    }
    Q_EMIT popUpReferenceChanged();
}

void PollManager::hidePollPopup()
{
    PollContainer *window = m_window.data();
    if (!window)
        return;
    // Cleared first, so that a nested call during closing finds no window and returns.
    m_window = nullptr;
    if (m_model)
        m_model->setPollsInstance(nullptr);
    controls::PopUpLayer *layer = m_windowLayer.data();
    // A window that is no longer open on its layer, or never was, is deleted later and not at
    // once: the call may come from the window's own hideRequested signal, which is still running.
    if (layer && layer->isOpen(window))
        layer->close(window);
    else
        window->deleteLater();
    Q_EMIT popUpReferenceChanged();
}

// Answers are looked up under the keys "1", "2" and so on; missing or empty ones leave the new
// poll's option untouched. The poll is complete before it replaces the former one, and holders of
// the old shared pointer keep theirs.
void PollManager::recordedPollCreate(const BusEvent &event)
{
    auto poll = std::make_shared<PollVO>();
    const amf::Value &data = event.eventData();
    if (data.contains(u"pollQuestion"))
        poll->setPollTopic(data[u"pollQuestion"].toString());
    const amf::Value answers = data[u"pollAnswers"];
    if (answers.isObject()) {
        for (int n = 1; n <= PollCodes::MAX_POLL_ANSWERS; ++n) {
            const amf::Value answer = answers[QString::number(n)];
            if (!answer.isMissing() && answer.toString() != u""_s)
                poll->setOption(n, answer.toString());
        }
    }
    m_recordedPoll = std::move(poll);
}

} // namespace polls
