/*
 * Works out which destinations a chat participant may pick and serves them as a flat Qt list
 * model. Rows are a short head of fixed entries followed, while people are listed, by the
 * attendees without the participant. The model stores the participant too and remembers that
 * position in m_selfRow (-1 when absent), so positions in m_people and model rows differ. Each
 * edit of the people translates positions into rows, and m_selfRow has to be correct before the
 * matching end call lets views read again.
 */
#include "features/chat/Recipients.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace chat {

// Builds the whole list in one pass. With chat open, presentersOnly and amongAttendees set, a
// non-presenter gets "Send to Presenters" and the other attendees, but not "Send to Everyone". The
// presenters' entry is there even when chat is closed, and amongAttendees lists people regardless
// of the open switch.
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

int RecipientModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

int RecipientModel::count() const
{
    // The participant is stored but not counted: 2 head entries and 3 people including the
    // participant give 4 rows.
    const int people = m_listPeople ? int(m_people.size()) - (m_selfRow >= 0 ? 1 : 0) : 0;
    return headCount() + people;
}

Recipient RecipientModel::at(int row) const
{
    if (row < 0 || row >= count())
        return {};
    if (row < headCount())
        return m_head[size_t(row)];
    // Steps over the hidden participant. With 2 head entries and m_selfRow 1, row 3 gives position
    // 1, which becomes 2.
    int position = row - headCount();
    if (m_selfRow >= 0 && position >= m_selfRow)
        ++position;
    const Person &person = m_people[size_t(position)];
    return {u"Send to "_s + person.name, person.uniqueID};
}

std::vector<Recipient> RecipientModel::entries() const
{
    std::vector<Recipient> all;
    all.reserve(size_t(count()));
    for (int row = 0; row < count(); ++row)
        all.push_back(at(row));
    return all;
}

// Searches from the last row to the first, people before head, so the lowest entry wins if an id
// occurs twice. Returns -1 when no row has the id.
int RecipientModel::rowOf(double uniqueID) const
{
    if (m_listPeople) {
        for (int position = int(m_people.size()) - 1; position >= 0; --position) {
            if (position != m_selfRow && m_people[size_t(position)].uniqueID == uniqueID)
                return rowOfPerson(position, m_selfRow);
        }
    }
    for (int row = headCount() - 1; row >= 0; --row) {
        if (m_head[size_t(row)].uniqueID == uniqueID)
            return row;
    }
    return -1;
}

// Yields the same entries in the same order as the rows, reusing the object that personFrom
// prepared for each person.
amf::Elements RecipientModel::appletEntries() const
{
    amf::Elements all;
    all.reserve(size_t(count()));
    for (const Recipient &entry : m_head)
        all.push_back(
            amf::Value::object({{u"name"_s, amf::Value(entry.name)}, {u"uniqueID"_s, amf::Value(entry.uniqueID)}}));
    if (m_listPeople) {
        for (size_t position = 0; position < m_people.size(); ++position) {
            if (int(position) != m_selfRow)
                all.push_back(m_people[position].applet);
        }
    }
    return all;
}

QVariant RecipientModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Recipient entry = at(index.row());
    if (role == NameRole || role == Qt::DisplayRole)
        return entry.name;
    if (role == UniqueIdRole)
        return entry.uniqueID;
    return {};
}

QHash<int, QByteArray> RecipientModel::roleNames() const { return {{NameRole, "name"}, {UniqueIdRole, "uniqueID"}}; }

// Person keeps the bare name, to which at() adds the prefix, while the applet object already holds
// the prefixed one. Both must be rebuilt together when a name changes.
RecipientModel::Person RecipientModel::personFrom(const Attendee &attendee)
{
    const QString name = u"Send to "_s + attendee.name;
    return {attendee.uniqueID,
            attendee.name,
            amf::Value::object({{u"name"_s, amf::Value(name)}, {u"uniqueID"_s, amf::Value(attendee.uniqueID)}})};
}

// Inverse of the translation in at(): with 2 head entries and selfRow 1, position 2 is row 3.
// selfRow is a parameter because movePerson also needs rows for the order after the move. It does
// not check whether people are listed at all.
int RecipientModel::rowOfPerson(int position, int selfRow) const
{
    return headCount() + position - (selfRow >= 0 && selfRow < position ? 1 : 0);
}

int RecipientModel::selfRowIn(const std::vector<Person> &people) const
{
    for (size_t position = 0; position < people.size(); ++position) {
        if (people[position].uniqueID == m_self)
            return int(position);
    }
    return -1;
}

void RecipientModel::resetPeople(const std::vector<Attendee> &people)
{
    beginResetModel();
    m_people.clear();
    m_people.reserve(people.size());
    for (const Attendee &attendee : people)
        m_people.push_back(personFrom(attendee));
    m_selfRow = selfRowIn(m_people);
    endResetModel();
    Q_EMIT countChanged();
}

void RecipientModel::insertPerson(int position, const Attendee &attendee)
{
    position = std::clamp(position, 0, int(m_people.size()));
    if (attendee.uniqueID == m_self && m_selfRow < 0) {
        // The participant's own row lists nothing.
        m_people.insert(m_people.begin() + position, personFrom(attendee));
        m_selfRow = position;
        return;
    }
    // Taken before the insertion. A person inserted exactly at m_selfRow lands in front of the
    // participant, so nothing is subtracted here and m_selfRow moves up by one below.
    const int row = rowOfPerson(position, m_selfRow);
    if (m_listPeople)
        beginInsertRows({}, row, row);
    m_people.insert(m_people.begin() + position, personFrom(attendee));
    if (m_selfRow >= position)
        ++m_selfRow;
    if (m_listPeople) {
        endInsertRows();
        Q_EMIT countChanged();
    }
}

void RecipientModel::removePerson(int position)
{
    if (position < 0 || position >= int(m_people.size()))
        return;
    // The participant has no row, so the removal needs no row signals.
    if (position == m_selfRow) {
        m_people.erase(m_people.begin() + position);
        m_selfRow = -1;
        return;
    }
    // Visibility and row are read before the erase, since both depend on the old positions.
    const bool shown = listed(position);
    const int row = rowOfPerson(position, m_selfRow);
    if (shown)
        beginRemoveRows({}, row, row);
    m_people.erase(m_people.begin() + position);
    if (m_selfRow > position)
        --m_selfRow;
    if (shown) {
        endRemoveRows();
        Q_EMIT countChanged();
    }
}

void RecipientModel::movePerson(int from, int to)
{
    const int size = int(m_people.size());
    if (from < 0 || from >= size || to < 0 || to >= size || from == to)
        return;
    if (from == m_selfRow) {
        // Nobody else's row changes when the participant's own moves.
        Person self = std::move(m_people[size_t(from)]);
        m_people.erase(m_people.begin() + from);
        m_people.insert(m_people.begin() + to, std::move(self));
        m_selfRow = to;
        return;
    }
    // Follows the participant through the erase and then the insertion, where `to` is the final
    // position. With the participant at 1, moving 0 to 1 gives 0; source and target are then the
    // same row, and views see no move.
    int selfAfter = m_selfRow;
    if (selfAfter > from)
        --selfAfter;
    if (selfAfter >= 0 && selfAfter >= to)
        ++selfAfter;
    const int source = rowOfPerson(from, m_selfRow);
    const int target = rowOfPerson(to, selfAfter);
    // Past the participant's own row a person may keep its row.
    const bool moves = m_listPeople && source != target;
    // Qt wants the destination as the row to insert before, counted in the old order, so a
    // downward move from row 1 to row 2 passes 3.
    if (moves && !beginMoveRows({}, source, source, {}, target > source ? target + 1 : target))
        return;
    Person person = std::move(m_people[size_t(from)]);
    m_people.erase(m_people.begin() + from);
    m_people.insert(m_people.begin() + to, std::move(person));
    m_selfRow = selfAfter;
    if (moves)
        endMoveRows();
}

void RecipientModel::changePerson(int position, const Attendee &attendee)
{
    if (position < 0 || position >= int(m_people.size()))
        return;
    Person &person = m_people[size_t(position)];
    // Removing and inserting also re-evaluates m_selfRow when the new or old id is the
    // participant's.
    if (person.uniqueID != attendee.uniqueID) {
        // Another participant in that row: only a whole new reading is sure.
        removePerson(position);
        insertPerson(position, attendee);
        return;
    }
    if (person.name == attendee.name)
        return;
    // Stored even while people are not listed, so the new name is there once they are.
    person = personFrom(attendee);
    if (listed(position)) {
        const QModelIndex changed = index(rowOfPerson(position, m_selfRow));
        Q_EMIT dataChanged(changed, changed);
    }
}

void RecipientModel::setSwitches(std::vector<Recipient> head, bool listPeople, double self)
{
    // Another own id can hide one person and reveal another, so the whole model is reset.
    if (self != m_self) {
        beginResetModel();
        m_head = std::move(head);
        m_listPeople = listPeople;
        m_self = self;
        m_selfRow = selfRowIn(m_people);
        endResetModel();
        Q_EMIT countChanged();
        return;
    }
    if (head != m_head) {
        // Empty ranges are skipped because begin calls need a last row not below the first.
        if (!m_head.empty()) {
            beginRemoveRows({}, 0, headCount() - 1);
            m_head.clear();
            endRemoveRows();
        }
        if (!head.empty()) {
            beginInsertRows({}, 0, int(head.size()) - 1);
            m_head = std::move(head);
            endInsertRows();
        }
        Q_EMIT countChanged();
    }
    if (listPeople != m_listPeople) {
        // Counted without regard to m_listPeople, unlike count(), because these are the rows about
        // to appear or vanish.
        const int people = int(m_people.size()) - (m_selfRow >= 0 ? 1 : 0);
        if (people > 0) {
            if (listPeople)
                beginInsertRows({}, headCount(), headCount() + people - 1);
            else
                beginRemoveRows({}, headCount(), headCount() + people - 1);
        }
        // The flag flips between the begin and end calls, so count() changes exactly when the rows
        // do.
        m_listPeople = listPeople;
        if (people > 0) {
            if (listPeople)
                endInsertRows();
            else
                endRemoveRows();
        }
        Q_EMIT countChanged();
    }
}

} // namespace chat
