/*
 * Runs the meeting's poll window: a presenter's actions become writes to the main shared object,
 * and that object's events come back as view state, status text and results privacy. init()
 * subscribes to the bus and also applies values that are already there, so a window opened in the
 * middle of a poll catches up. Starting a vote copies the list's selected poll into a running poll
 * for the live view; stopping it sends the counts to the server. Stored polls arrive over a second
 * shared object, whose changes are passed on to the bus and rebuild the list.
 */
#include "features/polls/PollContainer.h"

#include "features/polls/PollManager.h"

#include "session/LogManager.h"
#include "session/MeetingEvent.h"
#include "session/NetConnectionEventHandler.h"
#include "session/PL_ModelLocator.h"
#include "session/PL_NetConnection.h"
#include "session/SharedObjectProxy.h"

using namespace Qt::StringLiterals;
using session::BusEvent;
using session::MeetingEvent;

namespace polls {

namespace {

const QString category = PollContainer::className.toString();

// Holds one axis inside 0 to limit. With a limit of 1000, a window of 300 at 900 moves to 700,
// because 900 + 300 passes the limit. One of 1200 at 10 would land at -200; max() turns that into
// 0, so an oversized window keeps its near edge in view.
qreal clampAxis(qreal start, qreal size, qreal limit)
{
    if (start <= 0)
        return 0;
    if (start + size >= limit)
        return std::max<qreal>(0, limit - size);
    return start;
}

} // namespace

QPointF keepOnScreen(const QRectF &window, const QSizeF &application)
{
    return {clampAxis(window.x(), window.width(), application.width()),
            clampAxis(window.y(), window.height(), application.height())};
}

// canSubmit() reads the live poll's voted(), so each voteChanged is passed on as submitChanged;
// without that the submit button would stay as it was after a vote.
PollContainer::PollContainer(PollManager *manager, QObject *parent)
    : PL_ModalDialogPanel(u"Polls"_s, parent), m_model(session::PL_ModelLocator::getInstance()), m_livePoll(manager)
{
    setObjectName(u"pollComponent"_s);
    connect(&m_list, &PollListAddEdit::selectionChanged, this, &PollContainer::selectionChanged);
    connect(&m_livePoll, &LivePoll::voteChanged, this, &PollContainer::submitChanged);
}

QUrl PollContainer::skin() const { return QUrl(PollManager::SKIN.toString()); }

// init() runs before the window is made visible, so what it finds of the meeting's state is
// applied before the first showing.
void PollContainer::creationCompleteHandler()
{
    PL_ModalDialogPanel::creationCompleteHandler();
    init();
    // Once on screen the window shows, in the recorder instance too: a
    // running poll belongs to what is recorded.
    centre();
    setVisible(true);
}

// offset() counts from the centred position, so the clamping is done in view coordinates and the
// middle taken off again. In a view 1000 wide, a window of 400 has its middle at 300; dragged 500
// to the right from offset 0 it wants 800, is held at 600 and stores offset 300. The next drag
// then starts from where the window really stands.
void PollContainer::dragBy(qreal dx, qreal dy, const QSizeF &size)
{
    const QSizeF view = layer() ? layer()->viewSize() : QSizeF();
    // Without a layer or a sized view there are no bounds to clamp to, and the offset stays as it
    // is.
    if (view.isEmpty())
        return;
    const QPointF middle((view.width() - size.width()) / 2, (view.height() - size.height()) / 2);
    const QPointF wanted = middle + offset() + QPointF(dx, dy);
    setOffset(keepOnScreen(QRectF(wanted, size), view) - middle);
}

void PollContainer::init()
{
    // Both the window's creation and a manager without a layer call init(); the flag keeps a
    // second call from registering every listener twice.
    if (m_initialised || !m_model)
        return;
    m_initialised = true;
    listen(MeetingEvent::MAKE_PRESENTER_SCREEN, [this](const BusEvent &) {
        session::LogManager::debugLog(u"makePresenterScreen"_s, category);
        loadPolls();
        Q_EMIT stateChanged();
    });
    listen(MeetingEvent::MAKE_VIEWER_SCREEN, [this](const BusEvent &) {
        session::LogManager::debugLog(u"makeViewerScreen"_s, category);
        setState(ViewState::Voting);
        Q_EMIT stateChanged();
    });
    listen(MeetingEvent::CONNECT, [this](const BusEvent &) { onConnect(); });
    auto *connection = qobject_cast<session::PL_NetConnection *>(m_model->plNetConnection());
    const bool playback = m_model->rootVariableVO()->isRecordingPlayback();
    // A connection made before this window existed sends no further CONNECT for it, so the same
    // work is done directly.
    if (connection && connection->connected())
        onConnect();
    if (playback) {
        // A replayed setting may have come while no window was on screen (before
        // the poll started, or before a seek's target): the replay keeps it in the
        // main store, so the results show as the attendees saw them.
        const amf::Value privacy = slot(MeetingEvent::POLL_PRIVATE);
        if (!privacy.isMissing())
            pollPrivateHandler(privacy.toNumber());
    }
    // This comes after onConnect(), whose status handling can put a presenter on the list; in a
    // replay the voting view has to win over that.
    if (!isPresenter() || playback)
        setState(ViewState::Voting);
    listen(MeetingEvent::POLL_PRIVATE, [this](const BusEvent &e) { pollPrivateHandler(e.eventData().toNumber()); });
    listen(MeetingEvent::POLL_STATUS, [this](const BusEvent &e) { pollStatusHandler(e.eventData().toNumber()); });
    listen(MeetingEvent::POLL_ID, [this](const BusEvent &e) {
        if (m_livePoll.poll())
            m_livePoll.poll()->setPollID(e.eventData().toNumber());
    });
    listen(MeetingEvent::POLL_STORED_COUNT, [this](const BusEvent &e) {
        m_model->setPollStoredCount(e.eventData().toNumber());
        m_list.showPollsHandler(qobject_cast<session::SharedSlots *>(m_model->plStoredPollsSharedObject()));
    });
}

PollContainer::~PollContainer()
{
    // The listeners capture this, so they must go before the window does. The model's stored-polls
    // pointer is cleared only while it still names this window's object, since another window may
    // have put its own there.
    if (m_model) {
        m_model->messageTarget()->unlistenAll(this);
        if (m_storedPolls && m_model->plStoredPollsSharedObject() == m_storedPolls.get())
            m_model->setPlStoredPollsSharedObject(nullptr);
    }
}

void PollContainer::listen(QStringView type, std::function<void(const BusEvent &)> handler)
{
    m_model->messageTarget()->listen(type, this, std::move(handler));
}

// Reading works with any SharedSlots, while writeSlot() needs a SharedObjectProxy and otherwise
// does nothing. A caller has to tell a missing slot from a set one with isMissing().
amf::Value PollContainer::slot(QStringView name) const
{
    const auto *slots = qobject_cast<session::SharedSlots *>(m_model->plMainSharedObject());
    return slots ? slots->getProperty(name) : amf::Value();
}

void PollContainer::writeSlot(QStringView name, const amf::Value &value)
{
    if (auto *main = qobject_cast<session::SharedObjectProxy *>(m_model->plMainSharedObject()))
        main->setProperty(name.toString(), value);
}

bool PollContainer::isPresenter() const { return m_model && m_model->isPresenter(); }

// An ID must be above 0, which also rules out NaN and the 0 that select() gets from an ID that is
// not a number.
bool PollContainer::canStartVoting() const
{
    const PollVO *selected = m_list.selectedPoll();
    return isPresenter() && selected && selected->pollID() > 0;
}

bool PollContainer::canSubmit() const
{
    return m_state == ViewState::Voting && !m_livePoll.voted() && m_model &&
        m_model->pollStatusNumber() == PollCodes::POLL_STATUS_ID_POLL_IN_PROGRESS;
}

QString PollContainer::closeVotingLabel() const
{
    return m_state == ViewState::List ? u"Close Polling"_s : u"Stop Voting"_s;
}

void PollContainer::setState(ViewState state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
    Q_EMIT submitChanged();
}

// Applies the slots' present values, because the bus reports only changes. Missing slots are
// skipped, so the model's numbers are not overwritten with a converted nothing.
void PollContainer::onConnect()
{
    session::LogManager::debugLog(u"onConnect"_s, category);
    loadPolls();
    const amf::Value status = slot(MeetingEvent::POLL_STATUS);
    if (!status.isMissing())
        pollStatusHandler(status.toNumber());
    const amf::Value privacy = slot(MeetingEvent::POLL_PRIVATE);
    if (!privacy.isMissing())
        pollPrivateHandler(privacy.toNumber());
    if (!isPresenter())
        setState(ViewState::Voting);
}

void PollContainer::loadPolls()
{
    session::LogManager::debugLog(u"loadPolls"_s, category);
    if (auto *connection = qobject_cast<session::PL_NetConnection *>(m_model->plNetConnection())) {
        // A repeated call replaces the proxy and destroys the former one, so the model is given
        // the new pointer at once. The sync signal is connected before connect() is called; the
        // other way round, an early change list could be missed.
        m_storedPolls = std::make_unique<session::SharedObjectProxy>(POLLS_SO.toString(), connection, false);
        m_model->setPlStoredPollsSharedObject(m_storedPolls.get());
        connect(m_storedPolls.get(), &session::SharedObjectProxy::sync, this, &PollContainer::onStoredPollsSync);
        m_storedPolls->connect();
    }
    if (session::ServerCalls *calls = m_model->serverCalls())
        calls->call(u"client_GetEventPolls"_s, nullptr, {}, {}, {});
    // Shows what the object holds at this moment, possibly nothing; onStoredPollsSync() fills the
    // list as changes come in.
    m_list.showPollsHandler(qobject_cast<session::SharedSlots *>(m_model->plStoredPollsSharedObject()));
}

void PollContainer::onStoredPollsSync(const std::vector<rtmp::SharedObject::Change> &changes)
{
    const auto *stored = qobject_cast<session::SharedSlots *>(m_model->plStoredPollsSharedObject());
    for (const rtmp::SharedObject::Change &change : changes) {
        // A change without a name has no slot to announce, yet it still counts below, where a list
        // that is not empty rebuilds the rows.
        if (!change.name.isEmpty())
            m_model->messageTarget()->dispatchEvent(
                MeetingEvent(change.name, false, false, stored ? stored->getProperty(change.name) : amf::Value()));
    }
    // An edit or a deletion leaves the count as it was: the list follows every change.
    if (!changes.empty())
        m_list.showPollsHandler(stored);
}

void PollContainer::pollStatusHandler(double status)
{
    m_model->setPollStatusNumber(status);
    session::LogManager::debugLog(u"pollStatusHandler "_s + amf::numberToString(status), category);
    const int code = int(status);
    if (code == PollCodes::POLL_STATUS_ID_POLL_IN_PROGRESS)
        setState(ViewState::Voting);
    else if (code == PollCodes::POLL_STATUS_ID_POLL_NOT_VISIBLE || code == PollCodes::POLL_STATUS_ID_POLL_RESULTS_SHOWN)
        setState(isPresenter() ? ViewState::List : ViewState::Voting);
    // setState() signals only when the view changes. An attendee stays on the voting view when the
    // status goes from in progress to results shown, so canSubmit must be announced here as well.
    Q_EMIT submitChanged();
    refresh();
}

void PollContainer::pollPrivateHandler(double privacy)
{
    m_model->setPollPrivacySettingID(privacy);
    m_livePoll.setPollPrivacy(privacy);
    refresh();
}

// Derives the status line and the drop-down entry from the model, so both handlers call it after
// storing their number. An unknown status keeps the former text, and an unknown privacy counts as
// entry 0. As m_resultsEntry starts at -1, the first pass outside a replay signals even if the
// text is unchanged.
void PollContainer::refresh()
{
    if (m_model->rootVariableVO()->isRecordingPlayback())
        return;
    const double status = m_model->pollStatusNumber();
    const double privacy = m_model->pollPrivacySettingID();
    QString text = m_statusText;
    // The results drop-down shows the meeting's setting whatever the poll's state.
    const int entry = privacy == PollCodes::POLL_PRIVATE ? 2 : privacy == PollCodes::POLL_PERCENT_ONLY ? 1 : 0;
    if (status == PollCodes::POLL_STATUS_ID_POLL_NOT_VISIBLE) {
        text = u"Not currently active"_s;
    } else if (status == PollCodes::POLL_STATUS_ID_POLL_IN_PROGRESS) {
        text = u"In progress"_s;
    } else if (status == PollCodes::POLL_STATUS_ID_POLL_RESULTS_SHOWN) {
        text = entry == 2 ? u"No results are showing"_s
            : entry == 1  ? u"Result percentages are showing"_s
                          : u"Result totals and percentages are showing"_s;
    }
    if (text != m_statusText || entry != m_resultsEntry) {
        m_statusText = text;
        m_resultsEntry = entry;
        Q_EMIT statusChanged();
    }
}

void PollContainer::beginVoting()
{
    PollVO *selected = m_list.selectedPoll();
    if (!selected) {
        setState(ViewState::List);
        return;
    }
    if (!(selected->pollID() > 0))
        return;
    // The votes are cleared before the copy so that the copy takes them over cleared. The running
    // poll is a separate object because the list replaces its selected poll on the next select(),
    // which would otherwise take the poll away from the live view.
    selected->clearLocalVotes();
    m_runningPoll.copyFrom(*selected);
    m_livePoll.setPoll(&m_runningPoll);
    m_livePoll.displayPoll();
    writeSlot(MeetingEvent::POLL_STATUS, amf::Value(PollCodes::POLL_STATUS_ID_POLL_IN_PROGRESS));
    setState(ViewState::Voting);
}

void PollContainer::stopVoting()
{
    if (isPresenter())
        setState(ViewState::List);
    writeSlot(MeetingEvent::POLL_STATUS, amf::Value(PollCodes::POLL_STATUS_ID_POLL_RESULTS_SHOWN));
    const PollVO *poll = m_livePoll.poll();
    // The server gets the poll's ID first and then one count per answer in answer order: ID 7 with
    // 3 and 1 votes goes out as 7, 3, 1 and the remaining counts.
    amf::Elements args{amf::Value(poll->pollID())};
    for (int n = 1; n <= PollCodes::MAX_POLL_ANSWERS; ++n)
        args.push_back(amf::Value(poll->votes(n)));
    if (session::ServerCalls *calls = m_model->serverCalls())
        calls->call(u"client_UpdatePollVotes"_s, nullptr, {}, {}, std::move(args));
    if (isPresenter())
        m_livePoll.savePoll();
    else
        m_model->messageTarget()->dispatchEvent(MeetingEvent(session::NetConnectionEventHandler::POLLS_SAVE, true));
}

void PollContainer::endVoting()
{
    // Only a presenter ends the meeting's poll; an attendee who closes the
    // window only takes it off the own screen.
    if (isPresenter()) {
        // stopVoting() has to come first: it sends the votes and writes the results-shown status,
        // which the not-visible status then replaces. In the reverse order the poll would end up
        // showing its results.
        if (m_state == ViewState::Voting)
            stopVoting();
        writeSlot(MeetingEvent::POLL_STATUS, amf::Value(PollCodes::POLL_STATUS_ID_POLL_NOT_VISIBLE));
    }
    Q_EMIT hideRequested();
}

// Writes the slot only; the drop-down and the live poll follow when POLL_PRIVATE comes back on the
// bus. The entry number itself is stored as the privacy code, so the mapping in refresh() must
// stay in step with it.
void PollContainer::chooseResults(int entry)
{
    if (isPresenter() && entry >= 0 && entry <= PollCodes::POLL_PRIVATE)
        writeSlot(MeetingEvent::POLL_PRIVATE, amf::Value(entry));
}

} // namespace polls
