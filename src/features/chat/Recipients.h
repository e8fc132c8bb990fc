#pragma once

// To whom a participant may write: the rule that builds the recipient list
// from the chat switches and the attendees, and the list model that the
// drop-down and the webinar callout show.

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace chat {

struct Recipient
{
    static constexpr double EVERYONE = -1;
    static constexpr double PRESENTERS = -2;

    QString name; // "Send to " + the label
    double uniqueID = 0;
    friend bool operator==(const Recipient &, const Recipient &) = default;
};

struct Attendee
{
    double uniqueID = 0;
    QString name;
};

struct ChatSwitches
{
    bool open = false;           // "chat_status": attendees may write
    bool presentersOnly = false; // "chat_private"
    bool amongAttendees = false; // "chat_private_participants"
};

// The entries, in list order; `self` is never listed.
std::vector<Recipient> recipientsFor(const ChatSwitches &switches, bool isPresenter,
                                     const std::vector<Attendee> &attendees, double self);

// The row to choose after a rebuild: the last entry with the remembered id, else the first.
int chosenRow(const std::vector<Recipient> &entries, double rememberedId);

class RecipientModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, UniqueIdRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_entries.size()); }
    const std::vector<Recipient> &entries() const { return m_entries; }
    // Takes the new entries, removing and inserting only the rows that differ.
    void replace(std::vector<Recipient> entries);

Q_SIGNALS:
    void countChanged();

private:
    std::vector<Recipient> m_entries;
};

} // namespace chat
