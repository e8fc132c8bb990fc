#include "features/chat/Recipients.h"

using namespace Qt::StringLiterals;

namespace chat {

std::vector<Recipient> recipientsFor(const ChatSwitches &switches, bool isPresenter,
                                     const std::vector<Attendee> &attendees, double self)
{
    std::vector<Recipient> entries;
    if ((switches.open && !switches.presentersOnly) || (isPresenter && switches.open))
        entries.push_back({u"Send to Everyone"_s, Recipient::EVERYONE});
    entries.push_back({u"Send to Presenters"_s, Recipient::PRESENTERS});
    if (switches.amongAttendees || (isPresenter && switches.open)) {
        for (const Attendee &attendee : attendees) {
            if (attendee.uniqueID != self)
                entries.push_back({u"Send to "_s + attendee.name, attendee.uniqueID});
        }
    }
    return entries;
}

int chosenRow(const std::vector<Recipient> &entries, double rememberedId)
{
    int row = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].uniqueID == rememberedId)
            row = int(i);
    }
    return row;
}

int RecipientModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

QVariant RecipientModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Recipient &entry = m_entries[size_t(index.row())];
    if (role == NameRole || role == Qt::DisplayRole)
        return entry.name;
    if (role == UniqueIdRole)
        return entry.uniqueID;
    return {};
}

QHash<int, QByteArray> RecipientModel::roleNames() const { return {{NameRole, "name"}, {UniqueIdRole, "uniqueID"}}; }

void RecipientModel::replace(std::vector<Recipient> entries)
{
    // Most rebuilds change a participant or two: keep the common head and tail.
    size_t head = 0;
    while (head < m_entries.size() && head < entries.size() && m_entries[head] == entries[head])
        ++head;
    size_t tail = 0;
    while (tail < m_entries.size() - head && tail < entries.size() - head &&
           m_entries[m_entries.size() - 1 - tail] == entries[entries.size() - 1 - tail])
        ++tail;
    const int oldMiddle = int(m_entries.size() - head - tail);
    const int newMiddle = int(entries.size() - head - tail);
    if (oldMiddle > 0) {
        beginRemoveRows({}, int(head), int(head) + oldMiddle - 1);
        m_entries.erase(m_entries.begin() + qsizetype(head), m_entries.begin() + qsizetype(head) + oldMiddle);
        endRemoveRows();
    }
    if (newMiddle > 0) {
        beginInsertRows({}, int(head), int(head) + newMiddle - 1);
        m_entries.insert(m_entries.begin() + qsizetype(head),
                         entries.begin() + qsizetype(head),
                         entries.begin() + qsizetype(head) + newMiddle);
        endInsertRows();
    }
    if (oldMiddle != newMiddle)
        Q_EMIT countChanged();
}

} // namespace chat
