/*
 * Keeps the presenter's copy of the stored polls and edits it through the server. Numbered slots
 * are parsed into rows, and the model is brought up to date row by row; selecting a row builds a
 * separate poll object that voting, editing and deletion work on. The add and edit forms share one
 * question and one set of answers. Saving or deleting sends a call and leaves the rows alone: they
 * change when the stored polls are read again, which also drops the selected row.
 */
#include "features/polls/PollListAddEdit.h"

#include "session/LogManager.h"
#include "session/PL_ModelLocator.h"
#include "session/ServerCalls.h"

using namespace Qt::StringLiterals;

namespace polls {

namespace {

// Without server calls in the model the request is dropped, and callers are not told: the forms
// close all the same.
void callDirect(QStringView method, amf::Elements args)
{
    if (session::ServerCalls *calls = session::PL_ModelLocator::getInstance()->serverCalls())
        calls->call(method.toString(), nullptr, {}, {}, std::move(args));
}

// The most positions read: a count beyond it is the server's mistake, not a reason to stall.
constexpr double kMaxPositions = 10'000;

} // namespace

// Negative and NaN counts fail the test against 0, so they add nothing and show 0%. Votes of 3, 1
// and -2 give a total of 4, and the shares are taken of that 4. With no votes at all the division
// is never asked for.
QStringList StoredPoll::shareLabels() const
{
    double total = 0;
    for (const double count : votes)
        total += count > 0 ? count : 0;
    QStringList labels;
    for (const double count : votes)
        labels << u"(%1%)"_s.arg(count > 0 && total > 0 ? sharePercent(count, total) : 0);
    return labels;
}

// Slot names start with the position, so the votes for answer 3 of the second poll are in
// "2_PollOption3Votes". Rows close up over deleted polls: with a count of 3 and no ID at position
// 2, rows 0 and 1 hold positions 1 and 3. A row number is therefore not a position, and the server
// is addressed by poll ID.
std::vector<StoredPoll> readStoredPolls(const session::SharedSlots &slots)
{
    std::vector<StoredPoll> polls;
    // A NaN count passes through min() unchanged, and no i compares as less than or equal to it,
    // so the result is empty.
    const double count = std::min(slots.getProperty(u"PollCount").toNumber(), kMaxPositions);
    const auto text = [&](const QString &key) {
        const amf::Value value = slots.getProperty(key);
        return value.isMissing() ? QString() : value.toString();
    };
    for (int i = 1; i <= count; ++i) {
        const QString at = QString::number(i);
        const QString id = text(at + u"_PollID"_s);
        if (id.isEmpty())
            continue; // a deleted poll
        StoredPoll poll{id, text(at + u"_PollTopic"_s), {}, {}};
        for (int n = 1; n <= PollCodes::MAX_POLL_ANSWERS; ++n) {
            poll.options[size_t(n - 1)] = text(at + u"_PollOption"_s + QString::number(n));
            const double votes =
                slots.getProperty(QString(at + u"_PollOption"_s + QString::number(n) + u"Votes"_s)).toNumber();
            poll.votes[size_t(n - 1)] = std::isnan(votes) ? 0 : votes;
        }
        polls.push_back(std::move(poll));
    }
    return polls;
}

int PollListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

// checkIndex() rejects stale or foreign indexes before the row number is used on the vector.
QVariant PollListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const StoredPoll &row = m_rows[size_t(index.row())];
    switch (role) {
    case PollIdRole:
        return row.pollID;
    case LabelRole:
    case Qt::DisplayRole:
        return row.label;
    case OptionsRole:
        return QStringList(row.options.begin(), row.options.end());
    case SharesRole:
        return row.shareLabels();
    default:
        return {};
    }
}

QHash<int, QByteArray> PollListModel::roleNames() const
{
    return {{PollIdRole, "pollID"}, {LabelRole, "label"}, {OptionsRole, "options"}, {SharesRole, "shares"}};
}

// Rows are compared by position, not by ID. Going from A, B, C to A, C rewrites row 1 as C and
// removes row 2. Growing from 3 to 5 compares rows 0 to 2 and inserts 3 to 4. The begin calls must
// come before m_rows changes size, as Qt's views rely on that order.
void PollListModel::replace(std::vector<StoredPoll> rows)
{
    const size_t common = std::min(m_rows.size(), rows.size());
    for (size_t i = 0; i < common; ++i) {
        if (!(m_rows[i] == rows[i])) {
            m_rows[i] = rows[i];
            Q_EMIT dataChanged(index(int(i)), index(int(i)));
        }
    }
    if (rows.size() > m_rows.size()) {
        beginInsertRows({}, int(m_rows.size()), int(rows.size()) - 1);
        m_rows.insert(m_rows.end(), rows.begin() + qsizetype(common), rows.end());
        endInsertRows();
    } else if (rows.size() < m_rows.size()) {
        beginRemoveRows({}, int(rows.size()), int(m_rows.size()) - 1);
        m_rows.resize(rows.size());
        endRemoveRows();
    }
}

PollListAddEdit::PollListAddEdit(QObject *parent) : QObject(parent) {}

void PollListAddEdit::setState(ViewState state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

void PollListAddEdit::setQuestion(const QString &text)
{
    if (m_question == text)
        return;
    m_question = text;
    Q_EMIT formChanged();
}

void PollListAddEdit::setAnswer(int n, const QString &text)
{
    // The range test has to stay first, since it guards the array index in the second one.
    if (!PollVO::isAnswer(n) || m_answers[size_t(n - 1)] == text)
        return;
    m_answers[size_t(n - 1)] = text;
    Q_EMIT formChanged();
}

void PollListAddEdit::showPollsHandler(const session::SharedSlots *slots)
{
    session::LogManager::debugLog(u"showPollsHandler"_s, className.toString());
    m_rows.replace(slots ? readStoredPolls(*slots) : std::vector<StoredPoll>{});
    // Row numbers may now mean other polls, so the row is dropped. The selected poll object stays:
    // selectedPoll() still returns it, while saveChanges() and deletePoll() do nothing until a row
    // is selected again.
    if (m_selectedRow != -1) {
        m_selectedRow = -1;
        Q_EMIT selectionChanged();
    }
}

void PollListAddEdit::select(int row)
{
    if (row < 0 || row >= m_rows.rowCount()) {
        if (m_selectedRow != -1) {
            m_selectedRow = -1;
            Q_EMIT selectionChanged();
        }
        return;
    }
    m_selectedRow = row;
    const StoredPoll &stored = m_rows.rows()[size_t(row)];
    // The poll is filled completely before it takes the place of the former one, which is
    // destroyed then. Pointers from an earlier selectedPoll() end here, so users must fetch it
    // again or keep a copy.
    auto poll = std::make_unique<PollVO>();
    poll->setPollID(stored.pollID.toDouble());
    poll->setPollTopic(stored.label);
    for (int n = 1; n <= PollCodes::MAX_POLL_ANSWERS; ++n) {
        poll->setOption(n, stored.options[size_t(n - 1)]);
        poll->setVotes(n, stored.votes[size_t(n - 1)]);
    }
    m_selected = std::move(poll);
    fillVoteLabels();
    Q_EMIT selectionChanged();
}

// Needs m_selected, which select() sets just before. The first arg() call fills %1 and %2, the
// second the remaining %3: 3 of 4 votes with a share of 75 reads "Votes: 3 / 4 (75%)".
void PollListAddEdit::fillVoteLabels()
{
    m_voteLabels.clear();
    const double total = m_selected->totalVotes();
    for (int n = 1; n <= PollCodes::MAX_POLL_ANSWERS; ++n) {
        const double count = m_selected->votes(n);
        const int share = count > 0 && total > 0 ? sharePercent(count, total) : 0;
        m_voteLabels
            << u"Votes: %1 / %2 (%3%)"_s.arg(amf::numberToString(count), amf::numberToString(total)).arg(share);
    }
    Q_EMIT formChanged();
}

void PollListAddEdit::addPoll()
{
    m_question.clear();
    m_answers.fill({});
    m_voteLabels.clear();
    Q_EMIT formChanged();
    setState(ViewState::Add);
}

// Blank answers are sent too, so the arguments keep their places: the question, then one text per
// answer.
void PollListAddEdit::saveNewPoll()
{
    amf::Elements args{amf::Value(m_question)};
    for (const QString &answer : m_answers)
        args.push_back(amf::Value(answer));
    callDirect(u"client_CreatePoll", std::move(args));
    setState(ViewState::List);
}

void PollListAddEdit::editPoll()
{
    setState(ViewState::Edit);
    if (m_selectedRow < 0 || !m_selected)
        return;
    // The form is filled before select() runs, because select() rebuilds m_selected from the row.
    // Its formChanged, sent after the vote labels are made, also announces the question and
    // answers set here.
    m_question = m_selected->pollTopic();
    for (int n = 1; n <= PollCodes::MAX_POLL_ANSWERS; ++n)
        m_answers[size_t(n - 1)] = m_selected->option(n);
    select(m_selectedRow);
}

void PollListAddEdit::saveChanges()
{
    if (m_selectedRow < 0 || !m_selected)
        return;
    for (int n = 1; n <= PollCodes::MAX_POLL_ANSWERS; ++n) {
        // The reference clears the form's own field, so the server call below sends the blank as
        // well. "Answer 3" is cleared in field 3 but kept as a real text in field 2.
        QString &answer = m_answers[size_t(n - 1)];
        // A field still holding its own prompt was left blank.
        if (answer == u"Answer "_s + QString::number(n))
            answer.clear();
        m_selected->setOption(n, answer);
    }
    // The selected poll takes the new texts at once, so a vote started before the server has
    // rewritten the list already runs with them.
    m_selected->setPollTopic(m_question);
    amf::Elements args{amf::Value(m_selected->pollID()), amf::Value(m_question)};
    for (const QString &answer : m_answers)
        args.push_back(amf::Value(answer));
    callDirect(u"client_UpdatePoll", std::move(args));
    Q_EMIT formChanged();
    setState(ViewState::List);
}

void PollListAddEdit::deletePoll()
{
    if (m_selectedRow < 0 || !m_selected)
        return;
    callDirect(u"client_DeletePoll", {amf::Value(m_selected->pollID())});
}

void PollListAddEdit::cancel() { setState(ViewState::List); }

} // namespace polls
