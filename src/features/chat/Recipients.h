#pragma once

// To whom a participant may write: the rule that builds the recipient list
// from the chat switches and the attendees, and the list model that the
// drop-down and the webinar callout show. The model follows the attendee list
// row by row, so that one participant's change costs the same in a meeting
// of fifty as in one of five thousand.

#include "platform/amf/Value.h"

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

    int count() const;
    // The entry of `row`; an empty one out of range.
    Recipient at(int row) const;
    // All entries, in list order.
    std::vector<Recipient> entries() const;
    // The row of the last entry with `uniqueID`, else -1.
    int rowOf(double uniqueID) const;
    // The entries as the capture applet takes them: records of name and uniqueID.
    amf::Elements appletEntries() const;

    // The list follows the attendees row by row: the people, in the attendee
    // list's order, including the participant, who is never listed.
    void resetPeople(const std::vector<Attendee> &people);
    void insertPerson(int position, const Attendee &attendee);
    void removePerson(int position);
    // `to` is the person's place once it has moved.
    void movePerson(int from, int to);
    void changePerson(int position, const Attendee &attendee);

    // What the switches list: the Everyone and Presenters entries to head the
    // list, whether the people follow them, and who the participant is.
    void setSwitches(std::vector<Recipient> head, bool listPeople, double self);

Q_SIGNALS:
    void countChanged();

private:
    struct Person
    {
        double uniqueID = 0;
        QString name;
        amf::Value applet; // built once, handed to the applet as it is
    };
    static Person personFrom(const Attendee &attendee);
    int headCount() const { return int(m_head.size()); }
    // The list row of the person at `position` while `selfRow` is where the participant stands.
    int rowOfPerson(int position, int selfRow) const;
    bool listed(int position) const { return m_listPeople && position != m_selfRow; }
    int selfRowIn(const std::vector<Person> &people) const;

    std::vector<Recipient> m_head;
    std::vector<Person> m_people;
    bool m_listPeople = false;
    double m_self = 0;
    int m_selfRow = -1;
};

} // namespace chat
