#pragma once

// The presenter's stored polls: the list read from the stored-polls shared
// object, the selection that Start Voting runs, and the forms that ask the
// server to add, change or delete a poll. The list changes only when the
// server rewrites the stored polls, and follows every such change.

#include "features/polls/PollVO.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <memory>
#include <vector>

namespace session {
class SharedSlots;
}

namespace polls {

struct StoredPoll
{
    QString pollID; // as the slot holds it
    QString label;
    std::array<QString, PollCodes::MAX_POLL_ANSWERS> options;
    std::array<double, PollCodes::MAX_POLL_ANSWERS> votes{};
    friend bool operator==(const StoredPoll &, const StoredPoll &) = default;

    // "(n%)" per answer: its share of the positive counts.
    QStringList shareLabels() const;
};

// The stored polls at their positions 1 to "PollCount", deleted ones left out.
std::vector<StoredPoll> readStoredPolls(const session::SharedSlots &slots);

class PollListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { PollIdRole = Qt::UserRole + 1, LabelRole, OptionsRole, SharesRole };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<StoredPoll> &rows() const { return m_rows; }
    // Changes, inserts and removes only the rows that differ.
    void replace(std::vector<StoredPoll> rows);

private:
    std::vector<StoredPoll> m_rows;
};

class PollListAddEdit : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the poll window")
    Q_PROPERTY(polls::PollListModel *rows READ rows CONSTANT)
    Q_PROPERTY(ViewState state READ state NOTIFY stateChanged)
    Q_PROPERTY(int currentSelected READ currentSelected WRITE select NOTIFY selectionChanged)
    Q_PROPERTY(QString question READ question WRITE setQuestion NOTIFY formChanged)
    Q_PROPERTY(QStringList answers READ answers NOTIFY formChanged)
    Q_PROPERTY(QStringList voteLabels READ voteLabels NOTIFY formChanged)

public:
    enum class ViewState { List, Add, Edit };
    Q_ENUM(ViewState)

    static constexpr QStringView className = u"PollListAddEdit";

    explicit PollListAddEdit(QObject *parent = nullptr);

    PollListModel *rows() { return &m_rows; }
    ViewState state() const { return m_state; }
    int currentSelected() const { return m_selectedRow; }
    // The poll that Start Voting runs; none until a row has been selected.
    PollVO *selectedPoll() const { return m_selected.get(); }
    QString question() const { return m_question; }
    void setQuestion(const QString &text);
    QStringList answers() const { return QStringList(m_answers.begin(), m_answers.end()); }
    Q_INVOKABLE void setAnswer(int n, const QString &text);
    QStringList voteLabels() const { return m_voteLabels; }

    // Reads the stored polls again; the list's selection is gone afterwards.
    void showPollsHandler(const session::SharedSlots *slots);

    Q_INVOKABLE void select(int row);
    Q_INVOKABLE void addPoll();
    Q_INVOKABLE void saveNewPoll();
    Q_INVOKABLE void editPoll();
    Q_INVOKABLE void saveChanges();
    Q_INVOKABLE void deletePoll();
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void stateChanged();
    void selectionChanged();
    void formChanged();

private:
    void setState(ViewState state);
    void fillVoteLabels();

    PollListModel m_rows;
    ViewState m_state = ViewState::List;
    int m_selectedRow = -1;
    std::unique_ptr<PollVO> m_selected;
    QString m_question;
    std::array<QString, PollCodes::MAX_POLL_ANSWERS> m_answers;
    QStringList m_voteLabels;
};

} // namespace polls
