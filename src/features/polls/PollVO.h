#pragma once

// One poll: its stored id, its question and up to five answers with their
// vote counts. Views bound to a record follow every change of it.

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <limits>

namespace polls {

// The poll codes, the same everywhere.
struct PollCodes
{
    static constexpr int MAX_POLL_ANSWERS = 5;
    static constexpr int POLL_STATUS_ID_POLL_NOT_VISIBLE = 1;
    static constexpr int POLL_STATUS_ID_POLL_IN_PROGRESS = 3;
    static constexpr int POLL_STATUS_ID_POLL_RESULTS_SHOWN = 4;
    static constexpr int POLL_PUBLIC = 0;
    static constexpr int POLL_PERCENT_ONLY = 1;
    static constexpr int POLL_PRIVATE = 2;
};

// A count's share of a total in whole percent, halves going up; a total of 0 counts as 1.
int sharePercent(double count, double total);

class PollVO : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the poll views")
    Q_PROPERTY(double pollID READ pollID WRITE setPollID NOTIFY changed)
    Q_PROPERTY(QString pollTopic READ pollTopic WRITE setPollTopic NOTIFY changed)
    Q_PROPERTY(QStringList options READ options NOTIFY changed)
    Q_PROPERTY(QVariantList votes READ votesList NOTIFY changed)
    Q_PROPERTY(double totalVotes READ totalVotes NOTIFY changed)

public:
    using QObject::QObject;

    double pollID() const { return m_id; }
    void setPollID(double id);
    QString pollTopic() const { return m_topic; }
    void setPollTopic(const QString &topic);
    // Answer n, 1 to 5; an empty text means that the poll has no such answer.
    QString option(int n) const;
    void setOption(int n, const QString &text);
    double votes(int n) const;
    void setVotes(int n, double count);
    QStringList options() const;
    QVariantList votesList() const;
    double totalVotes() const;
    // Sets the five counts to 0; nothing is sent.
    void clearLocalVotes();
    // The id, question, answers and counts of `other`.
    void copyFrom(const PollVO &other);

    static bool isAnswer(int n) { return n >= 1 && n <= PollCodes::MAX_POLL_ANSWERS; }

Q_SIGNALS:
    void changed();

private:
    double m_id = std::numeric_limits<double>::quiet_NaN();
    QString m_topic;
    std::array<QString, PollCodes::MAX_POLL_ANSWERS> m_options;
    std::array<double, PollCodes::MAX_POLL_ANSWERS> m_votes{};
};

} // namespace polls
