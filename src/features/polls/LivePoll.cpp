/*
 * Runs one live poll on the client: topic, answer rows, vote counts with their bars, and the local
 * choice. Changes arrive as bus events and through the running poll's shared object, and both
 * routes share showAnswers, applyCount and clearLocalVotes, which keep m_poll and the bars in
 * step. In the other direction choose remembers an answer and btnSubmit_clickHandler sends it; the
 * bars move only when a count comes back. In playback, poll and votes come from replayed events
 * and displayPoll sends nothing to the server.
 */
#include "features/polls/LivePoll.h"

#include "features/polls/PollContainer.h"
#include "features/polls/PollManager.h"
#include "session/Constants.h"
#include "session/MeetingEvent.h"
#include "session/NetConnectionEventHandler.h"
#include "session/PL_ModelLocator.h"
#include "session/PL_NetConnection.h"
#include "session/SharedObjectProxy.h"

using namespace Qt::StringLiterals;
using session::BusEvent;
using session::MeetingEvent;
using Handlers = session::NetConnectionEventHandler;

namespace polls {

namespace {

bool isPlayback(const session::PL_ModelLocator &model) { return model.rootVariableVO()->isRecordingPlayback(); }

// Nothing waits for a result, and the call is dropped silently when the model has no server calls.
void callDirect(session::PL_ModelLocator &model, QStringView method, amf::Elements args)
{
    if (session::ServerCalls *calls = model.serverCalls())
        calls->call(method.toString(), nullptr, {}, {}, std::move(args));
}

} // namespace

// Can still be null when no manager was given or made, so callers check it.
PollManager *LivePoll::manager() const { return m_manager ? m_manager.data() : PollManager::made(); }

LivePoll::LivePoll(PollManager *manager, QObject *parent)
    : QObject(parent), m_model(session::PL_ModelLocator::getInstance()), m_manager(manager), m_poll(&m_ownPoll)
{
    for (auto &bar : m_bars) {
        bar = std::make_unique<controls::SparkProgressBar>();
        bar->setParent(this); // so that QML, which reads it, never takes it over
        bar->setProgress(0, 1);
    }
    listen(u"question", [this](const BusEvent &event) {
        const QString text = event.eventData().toString();
        if (text.isEmpty())
            clearLocalVotes();
        else
            m_poll->setPollTopic(text);
    });
    listen(u"answers", [this](const BusEvent &event) {
        // The text form of an array begins with a comma for its empty element 0.
        const QStringList pieces = event.eventData().toString().split(u',');
        std::array<QString, PollCodes::MAX_POLL_ANSWERS> answers;
        // From ",Yes,No" come the pieces "", "Yes" and "No"; piece 1 fills answers[0]. Answers
        // beyond the last piece stay empty, which hides their rows.
        for (int n = 1; n <= PollCodes::MAX_POLL_ANSWERS && n < pieces.size(); ++n)
            answers[size_t(n - 1)] = pieces[n];
        showAnswers(answers);
    });
    setPollPrivacy(m_model->pollPrivacySettingID());
    // The results a participant may see go with the role: a presenter made a
    // viewer sees no more than the attendees do.
    listen(MeetingEvent::MAKE_PRESENTER_SCREEN, [this](const BusEvent &) { setState(ViewState::Presenter); });
    listen(MeetingEvent::MAKE_VIEWER_SCREEN, [this](const BusEvent &) {
        setState(ViewState::Viewer);
        setPollPrivacy(m_model->pollPrivacySettingID());
    });
    listen(MeetingEvent::CONNECT, [this](const BusEvent &) { onConnect(); });
    if (isPlayback(*m_model)) {
        // The manager keeps the recorded poll from the same event; a window made before the manager
        // hears it first, so it reads the poll a frame later.
        listen(MeetingEvent::POLL_CREATE, [this](const BusEvent &) {
            // A count rather than a flag, since several creations can be replayed before the next
            // frame; votes are deferred until the last of them is applied.
            ++m_createsPending;
            m_model->scheduler().nextFrame(this, [this] {
                --m_createsPending;
                recordedPollCreate();
            });
        });
        // A seek replays the poll's creation and its votes in one frame: the votes wait for the
        // creation, which would otherwise clear them a frame later.
        listen(MeetingEvent::POLL_VOTE, [this](const BusEvent &event) {
            const int answer = event.eventData()[u"voteName"].toInt32();
            const double count = event.eventData()[u"voteValue"].toNumber();
            if (m_createsPending > 0)
                m_model->scheduler().nextFrame(this, [this, answer, count] { applyCount(answer, count); });
            else
                applyCount(answer, count);
        });
        if (this->manager() && this->manager()->currentRecordedPoll())
            recordedPollCreate();
        m_voted = true;
    }
    auto *connection = qobject_cast<session::PL_NetConnection *>(m_model->plNetConnection());
    // An object made during a running meeting has missed the CONNECT event, so it connects here;
    // otherwise the listener above does it later.
    if (connection && connection->connected()) {
        onConnect();
        setState(m_model->isPresenter() ? ViewState::Presenter : ViewState::Viewer);
    } else if (!isPlayback(*m_model)) {
        setState(m_model->isPresenter() ? ViewState::Presenter : ViewState::Viewer);
    }
}

LivePoll::~LivePoll() = default;

void LivePoll::listen(QStringView type, std::function<void(const BusEvent &)> handler)
{
    m_model->messageTarget()->listen(type, this, std::move(handler));
}

void LivePoll::setState(ViewState state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

void LivePoll::onConnect()
{
    if (auto *connection = qobject_cast<session::PL_NetConnection *>(m_model->plNetConnection())) {
        // Each connect makes a new proxy and the assignment destroys the previous one, so the
        // model must be pointed to the new one right after.
        m_sharedObject = std::make_unique<session::SharedObjectProxy>(
            session::SharedObjectNames::RUNNING_POLL_SO.toString(), connection, false);
        m_model->setPlLivePollSharedObject(m_sharedObject.get());
        // Attached before connect() is called, so that the first sync is not missed.
        connect(m_sharedObject.get(),
                &session::SharedObjectProxy::sync,
                this,
                [this](const std::vector<rtmp::SharedObject::Change> &changes) {
                    for (const rtmp::SharedObject::Change &change : changes)
                        applySlot(change.name,
                                  change.code,
                                  m_sharedObject ? m_sharedObject->getProperty(change.name) : amf::Value());
                });
        m_sharedObject->connect();
    }
    m_model->messageTarget()->dispatchEvent(MeetingEvent(Handlers::POLLS_CONNECT, true));
}

// Besides the named slots there is one for each answer, named by its number: a change of slot "3"
// to 7 becomes applyCount(3, 7). Codes other than "clear" and "change" are ignored.
void LivePoll::applySlot(const QString &name, const QString &code, const amf::Value &value)
{
    if (code == u"clear") {
        clearLocalVotes();
        return;
    }
    if (code != u"change")
        return;
    if (name == u"pollId") {
        m_poll->setPollID(value.toNumber());
    } else if (name == u"question") {
        if (value.toString().isEmpty())
            clearLocalVotes();
        else
            m_poll->setPollTopic(value.toString());
    } else if (name == u"answers") {
        // An absent or empty value leaves the present rows alone. Any other value that is not an
        // array passes on empty texts, which hide all rows.
        if (value.isMissing() || (value.isString() && value.stringValue().isEmpty()))
            return;
        std::array<QString, PollCodes::MAX_POLL_ANSWERS> answers;
        if (value.isArray()) {
            for (int n = 1; n <= PollCodes::MAX_POLL_ANSWERS; ++n) {
                const amf::Value element = value.at(n);
                answers[size_t(n - 1)] = element.isMissing() ? QString() : element.toString();
            }
        }
        showAnswers(answers);
    } else {
        bool isNumber = false;
        const int n = name.toInt(&isNumber);
        if (isNumber && PollVO::isAnswer(n))
            applyCount(n, value.toNumber());
    }
}

void LivePoll::showAnswers(const std::array<QString, PollCodes::MAX_POLL_ANSWERS> &answers)
{
    for (int n = 1; n <= PollCodes::MAX_POLL_ANSWERS; ++n) {
        const QString &answer = answers[size_t(n - 1)];
        m_poll->setOption(n, answer);
        m_rowShown[size_t(n - 1)] = !answer.isEmpty();
        // Counts can arrive before the texts, so a bar is emptied only while the poll has no
        // votes.
        if (!answer.isEmpty() && m_poll->totalVotes() == 0)
            bar(n).setProgress(0, 1);
    }
    Q_EMIT rowsChanged();
    setPollPrivacy(m_model->pollPrivacySettingID());
}

void LivePoll::applyCount(int n, double count)
{
    if (!PollVO::isAnswer(n))
        return; // a count for an answer a poll cannot have
    // The count replaces the earlier one and is not added to it; NaN counts as 0.
    m_poll->setVotes(n, std::isnan(count) ? 0 : count);
    const double total = m_poll->totalVotes();
    // A new count shifts the share of every answer, so all bars are set again. With votes 3 and 1
    // they stand at 3 of 4 and 1 of 4; when the second rises to 2 they become 3 of 5 and 2 of 5.
    // Without votes the maximum is 1, never 0.
    for (int i = 1; i <= PollCodes::MAX_POLL_ANSWERS; ++i)
        bar(i).setProgress(m_poll->votes(i), total > 0 ? total : 1);
}

// Leaves topic and answer texts as they are. A choice of 0 means none, and btnSubmit_clickHandler
// then sends nothing.
void LivePoll::clearLocalVotes()
{
    for (int n = 1; n <= PollCodes::MAX_POLL_ANSWERS; ++n) {
        m_poll->setVotes(n, 0);
        bar(n).setProgress(0, 1);
    }
    m_myVote = 0;
    m_voted = false;
    Q_EMIT voteChanged();
}

void LivePoll::setPollPrivacy(double privacy)
{
    const bool presenter = m_model->isPresenter();
    for (auto &bar : m_bars) {
        if (presenter) {
            bar->setLabel(FULL_TEMPLATE.toString());
            continue;
        }
        // An earlier private setting may have hidden the bar, so it is shown before the setting is
        // applied. A setting that matches none of the three leaves it visible with the label it
        // had.
        bar->setVisible(true);
        if (privacy == PollCodes::POLL_PRIVATE) {
            bar->setLabel({});
            bar->setVisible(false);
        } else if (privacy == PollCodes::POLL_PERCENT_ONLY) {
            bar->setLabel(PERCENT_TEMPLATE.toString());
        } else if (privacy == PollCodes::POLL_PUBLIC) {
            bar->setLabel(FULL_TEMPLATE.toString());
        }
    }
}

// Keeps the pointer without owning it, so the poll must live as long as it is set here; null goes
// back to m_ownPoll. Rows and bars are not refreshed, which is left to the caller.
void LivePoll::setPoll(PollVO *poll)
{
    m_poll = poll ? poll : &m_ownPoll;
    Q_EMIT pollChanged();
}

void LivePoll::displayPoll()
{
    clearLocalVotes();
    setPollPrivacy(m_model->pollPrivacySettingID());
    // Element 0 is a null filler, so that answer n sits at index n, the place applySlot reads it
    // from.
    amf::Elements answers{amf::Value::null()};
    for (int n = 1; n <= PollCodes::MAX_POLL_ANSWERS; ++n)
        answers.push_back(amf::Value(m_poll->option(n)));
    std::array<QString, PollCodes::MAX_POLL_ANSWERS> texts;
    for (int n = 1; n <= PollCodes::MAX_POLL_ANSWERS; ++n)
        texts[size_t(n - 1)] = m_poll->option(n);
    showAnswers(texts);
    if (isPlayback(*m_model))
        return;
    const QString prefix = session::PL_Constants::POLLS_PREFIX.toString();
    // The clearing call has to go out first; in the reverse order it would apply to the poll just
    // created.
    callDirect(*m_model, QString(prefix + u"clearPoll"_s), {});
    callDirect(*m_model,
               QString(prefix + u"createPoll"_s),
               {amf::Value(m_poll->pollTopic()), amf::Value::array(std::move(answers)), amf::Value(m_poll->pollID())});
}

void LivePoll::choose(int n)
{
    if (!PollVO::isAnswer(n) || m_myVote == n)
        return;
    m_myVote = n;
    Q_EMIT voteChanged();
}

void LivePoll::btnSubmit_clickHandler()
{
    if (m_myVote == 0)
        return;
    callDirect(*m_model, Handlers::POLLS_VOTE, {amf::Value(m_myVote)});
    // Set at once, without waiting for a reply. The counts stay untouched here, as the vote shows
    // only when its count arrives through applyCount.
    m_voted = true;
    Q_EMIT voteChanged();
}

void LivePoll::savePoll()
{
    if (m_model->isPresenter())
        m_model->messageTarget()->dispatchEvent(MeetingEvent(Handlers::POLLS_SAVE, true));
}

void LivePoll::recordedPollCreate()
{
    if (!manager() || !manager()->currentRecordedPoll())
        return;
    // Held in a member as well, because setPoll stores only a raw pointer.
    m_recordShown = manager()->currentRecordedPoll();
    setPoll(m_recordShown.get());
    std::array<QString, PollCodes::MAX_POLL_ANSWERS> texts;
    for (int n = 1; n <= PollCodes::MAX_POLL_ANSWERS; ++n)
        texts[size_t(n - 1)] = m_poll->option(n);
    showAnswers(texts);
    // The bars start empty whatever counts the record holds, and replayed votes fill them.
    // clearLocalVotes would also zero the record's own counts and reset m_voted, which playback
    // sets to true.
    for (int n = 1; n <= PollCodes::MAX_POLL_ANSWERS; ++n)
        bar(n).setProgress(0, 1);
}

QVariantList LivePoll::rowsShown() const
{
    QVariantList shown;
    for (const bool row : m_rowShown)
        shown.append(row);
    return shown;
}

// Takes the answer number, counted from 1, and gives null for a number that is no answer.
controls::SparkProgressBar *LivePoll::barAt(int n) const
{
    return PollVO::isAnswer(n) ? m_bars[size_t(n - 1)].get() : nullptr;
}

} // namespace polls
