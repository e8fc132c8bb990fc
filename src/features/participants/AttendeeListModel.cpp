/*
 * Owns the attendee records and keeps them in AttendeeOrder, telling views about each change.
 * Slots arrive through upsert, which updates a record and moves its row, or makes a new one;
 * m_byId finds records by id while m_rows holds the order. Between beginBatch and endBatch on an
 * empty list, rows are gathered unsorted and without row signals, then sorted and shown by one
 * model reset. data works out each role on request from the record and the current meeting.
 */
#include "AttendeeListModel.h"

#include "AttendeeListItemRenderer.h"
#include "AttendeeOrder.h"
#include "UserSlot.h"
#include "session/PL_ModelLocator.h"

#include <algorithm>

namespace participants {

AttendeeListModel::AttendeeListModel(QObject *parent) : QAbstractListModel(parent) {}

AttendeeListModel::~AttendeeListModel() = default;

// Must be paired with endBatch, because on an empty list it leaves a model reset open. A batch on
// a list that already has rows changes nothing in how they are signalled.
void AttendeeListModel::beginBatch()
{
    m_batch = true;
    if (m_rows.empty()) {
        // A first fill lands as one reset rather than thousands of single inserts.
        m_filling = true;
        beginResetModel();
    }
}

void AttendeeListModel::endBatch()
{
    m_batch = false;
    if (!m_filling)
        return;
    m_filling = false;
    if (!m_rows.empty()) {
        // Sorting must come before endResetModel, since views read the rows as soon as the reset
        // ends.
        std::sort(m_rows.begin(), m_rows.end(), [](const auto &a, const auto &b) { return AttendeeOrder{}(*a, *b); });
        m_sorted = true;
    }
    endResetModel();
    Q_EMIT countChanged();
}

// A binary search, so the result means something only while m_rows is sorted.
int AttendeeListModel::placeFor(const session::User &user) const
{
    const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), &user, [](const auto &row, const session::User *u) {
        return AttendeeOrder{}(*row, *u);
    });
    return int(it - m_rows.begin());
}

// The record is held by unique_ptr, so its address survives inserts and moves in m_rows. The
// returned reference and the pointer in m_byId therefore stay good until remove() takes the row
// out.
session::User &AttendeeListModel::upsert(const amf::Value &slot)
{
    const double id = slot[u"uniqueID"].toNumber();
    if (session::User *existing = find(id)) {
        UserSlot::setData(*existing, slot);
        if (!m_filling) {
            // setData may already have changed the sort fields, so the row can be out of place
            // here; indexOf copes with that. dataChanged goes out before the move, while this
            // index still names the row.
            const int row = indexOf(id);
            const QModelIndex i = index(row);
            Q_EMIT dataChanged(i, i);
            if (m_sorted)
                reposition(row);
        }
        return *existing;
    }
    auto user = std::make_unique<session::User>(this);
    UserSlot::setData(*user, slot);
    session::User &added = *user;
    m_byId.insert(added.uniqueID(), &added);
    if (m_filling) {
        m_rows.push_back(std::move(user));
        return added;
    }
    // Until a first fill has sorted the rows, a new one goes to the end, as a binary search would
    // have no order to rely on.
    const int row = m_sorted ? placeFor(added) : int(m_rows.size());
    beginInsertRows({}, row, row);
    m_rows.insert(m_rows.begin() + row, std::move(user));
    endInsertRows();
    Q_EMIT countChanged();
    return added;
}

// Expects every other row to be in order already. The early return does more than save work: Qt
// refuses a move of a row onto its own place, and endMoveRows must not follow a refused move.
void AttendeeListModel::reposition(int row)
{
    const AttendeeOrder less;
    const session::User &u = *m_rows[row];
    const bool afterPrevious = row == 0 || less(*m_rows[row - 1], u);
    const bool beforeNext = row + 1 == int(m_rows.size()) || less(u, *m_rows[row + 1]);
    if (afterPrevious && beforeNext)
        return;
    auto taken = std::move(m_rows[row]);
    m_rows.erase(m_rows.begin() + row);
    // The place is found with the row taken out. If row 1 of five belongs between old rows 3 and
    // 4, place is 3 and Qt is given 4; when moving up, the two numbers agree.
    const int place = placeFor(*taken);
    // Qt's destination counts rows before the move.
    beginMoveRows({}, row, row, {}, place > row ? place + 1 : place);
    m_rows.insert(m_rows.begin() + place, std::move(taken));
    endMoveRows();
}

bool AttendeeListModel::remove(double uniqueID)
{
    const int row = indexOf(uniqueID);
    if (row < 0)
        return false;
    if (!m_filling)
        beginRemoveRows({}, row, row);
    // The map entry goes first, because erasing the row destroys the record it points to. Pointers
    // handed out by find, at or usersList for this participant end here too.
    m_byId.remove(uniqueID);
    m_rows.erase(m_rows.begin() + row);
    if (!m_filling) {
        endRemoveRows();
        Q_EMIT countChanged();
    }
    return true;
}

void AttendeeListModel::refreshAll()
{
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
}

session::User *AttendeeListModel::find(double uniqueID) const { return m_byId.value(uniqueID, nullptr); }

session::User *AttendeeListModel::at(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows[row].get() : nullptr;
}

int AttendeeListModel::indexOf(double uniqueID) const
{
    const session::User *u = find(uniqueID);
    if (!u)
        return -1;
    // During a fill the rows are unsorted even if m_sorted is left true from an earlier one. The
    // search result is checked by address, so a row whose sort fields have just changed is not
    // mistaken for another; the linear scan below finds it instead.
    if (m_sorted && !m_filling) {
        const int place = placeFor(*u);
        if (place < int(m_rows.size()) && m_rows[place].get() == u)
            return place;
    }
    const auto it = std::find_if(m_rows.begin(), m_rows.end(), [u](const auto &row) { return row.get() == u; });
    return it == m_rows.end() ? -1 : int(it - m_rows.begin());
}

std::vector<session::User *> AttendeeListModel::usersList() const
{
    std::vector<session::User *> list;
    list.reserve(m_rows.size());
    for (const auto &row : m_rows)
        list.push_back(row.get());
    return list;
}

int AttendeeListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent has no children. While filling it reports zero, which
    // hides the unsorted rows until the reset ends, and the count property follows suit.
    return parent.isValid() || m_filling ? 0 : int(m_rows.size());
}

QVariant AttendeeListModel::data(const QModelIndex &index, int role) const
{
    const session::User *u = at(index.row());
    if (!u || !index.isValid())
        return {};
    namespace R = AttendeeListItemRenderer;
    // The context is read anew for each request and never stored, so refreshAll only has to
    // announce a change for rows to pick up new meeting state.
    const RowContext c = RowContext::fromModel(*session::PL_ModelLocator::getInstance());
    switch (role) {
    case UniqueIdRole:
        return u->uniqueID();
    case Qt::DisplayRole:
    case DisplayNameRole:
        return R::displayName(*u, c);
    case NameToolTipRole:
        // Somebody else's text: the row's tooltip shows it as plain text.
        return R::nameToolTip(*u, c);
    case MoodIconRole:
        return R::glyph(R::moodIcon(u->status()));
    case ShowingMoodRole:
        return !R::moodIcon(u->status()).isEmpty();
    case BadJavaRole:
        return R::badJava(*u);
    case ScreenSharingRole:
        return u->isScreenSharing();
    case WebcamRole:
        return u->isBroadcastingWebcam();
    case MuteIconRole:
        return R::glyph(MutingRules::getMutingIcon(*u, c.meeting));
    case MuteToolTipRole:
        return MutingRules::isMuted(*u, c.meeting).attendeeListToolTip();
    case MuteEnabledRole:
        return R::muteEnabled(*u, c);
    case IsOwnRole:
        return c.meeting.isOwn(*u);
    case NameRole:
        return u->name();
    default:
        return {};
    }
}

QHash<int, QByteArray> AttendeeListModel::roleNames() const
{
    return {{UniqueIdRole, "uniqueID"},
            {DisplayNameRole, "displayName"},
            {NameToolTipRole, "nameToolTip"},
            {MoodIconRole, "moodIcon"},
            {ShowingMoodRole, "showingMood"},
            {BadJavaRole, "badJava"},
            {ScreenSharingRole, "screenSharing"},
            {WebcamRole, "webcam"},
            {MuteIconRole, "muteIcon"},
            {MuteToolTipRole, "muteToolTip"},
            {MuteEnabledRole, "muteEnabled"},
            {IsOwnRole, "isOwn"},
            {NameRole, "name"}};
}

} // namespace participants
