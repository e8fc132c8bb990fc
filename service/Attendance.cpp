#include "Attendance.h"

#include <QRandomGenerator>

namespace service {

qint64 Attendance::add(SignIn signIn)
{
    // Nine digits: the client reads the id as a whole number and keeps it in a double.
    qint64 id = 0;
    do
        id = QRandomGenerator::system()->bounded(qint64(100'000'000), qint64(1'000'000'000));
    while (m_signIns.contains(id));
    m_signIns.emplace(id, std::move(signIn));
    m_order.push_back(id);
    while (m_order.size() > size_t(kMaxSignIns)) {
        m_signIns.remove(m_order.front());
        m_order.pop_front();
    }
    return id;
}

const SignIn *Attendance::find(qint64 attendeeId, const QString &eventKey, const QString &email) const
{
    const auto it = m_signIns.constFind(attendeeId);
    if (it == m_signIns.cend() || it->eventKey != eventKey ||
        it->email.trimmed().compare(email.trimmed(), Qt::CaseInsensitive) != 0)
        return nullptr;
    return &*it;
}

} // namespace service
