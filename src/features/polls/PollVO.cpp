/*
 * Holds one poll's values and reports every change through the single changed signal, so a bound
 * view rereads the whole record. The setters stay silent when the value is the same, while
 * clearing and copying signal once each time. Answers count from 1 outside and from 0 in the
 * arrays.
 */
#include "features/polls/PollVO.h"

#include <cmath>

namespace polls {

int sharePercent(double count, double total)
{
    // With no votes the divisor is 1, so 0 of 0 gives 0. For 1 of 8, 12.5 plus 0.5 is floored to
    // 13.
    const double maximum = total > 0 ? total : 1;
    return int(std::floor(count / maximum * 100 + 0.5));
}

void PollVO::setPollID(double id)
{
    // NaN never equals itself, so without the second test setting NaN over NaN would signal again.
    if (m_id == id || (std::isnan(m_id) && std::isnan(id)))
        return;
    m_id = id;
    Q_EMIT changed();
}

void PollVO::setPollTopic(const QString &topic)
{
    if (m_topic == topic)
        return;
    m_topic = topic;
    Q_EMIT changed();
}

QString PollVO::option(int n) const { return isAnswer(n) ? m_options[size_t(n - 1)] : QString(); }

void PollVO::setOption(int n, const QString &text)
{
    if (!isAnswer(n) || m_options[size_t(n - 1)] == text)
        return;
    m_options[size_t(n - 1)] = text;
    Q_EMIT changed();
}

double PollVO::votes(int n) const { return isAnswer(n) ? m_votes[size_t(n - 1)] : 0; }

void PollVO::setVotes(int n, double count)
{
    if (!isAnswer(n) || m_votes[size_t(n - 1)] == count)
        return;
    m_votes[size_t(n - 1)] = count;
    Q_EMIT changed();
}

QStringList PollVO::options() const { return QStringList(m_options.begin(), m_options.end()); }

QVariantList PollVO::votesList() const
{
    QVariantList list;
    for (const double count : m_votes)
        list.append(count);
    return list;
}

double PollVO::totalVotes() const
{
    double total = 0;
    for (const double count : m_votes)
        total += count;
    return total;
}

void PollVO::clearLocalVotes()
{
    m_votes.fill(0);
    Q_EMIT changed();
}

void PollVO::copyFrom(const PollVO &other)
{
    // Written directly, not through the setters, so views get one signal after all four fields
    // match.
    m_id = other.m_id;
    m_topic = other.m_topic;
    m_options = other.m_options;
    m_votes = other.m_votes;
    Q_EMIT changed();
}

} // namespace polls
