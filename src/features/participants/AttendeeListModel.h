#pragma once

// The attendee rows in display order, one User each. Rows are inserted at
// their place, moved when their sort fields change and changed in place
// otherwise; only the first fill of an empty list is one reset. Each row
// carries what its skin draws, worked out by AttendeeListItemRenderer.

#include "session/User.h"

#include <QAbstractListModel>
#include <QHash>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace participants {

class AttendeeListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role {
        UniqueIdRole = Qt::UserRole + 1,
        DisplayNameRole,
        NameToolTipRole,
        MoodIconRole,
        ShowingMoodRole,
        BadJavaRole,
        ScreenSharingRole,
        WebcamRole,
        MuteIconRole,
        MuteToolTipRole,
        MuteEnabledRole,
        IsOwnRole,
        NameRole, // the participant's name as given, for the chat's recipients
    };
    Q_ENUM(Role)

    explicit AttendeeListModel(QObject *parent = nullptr);
    ~AttendeeListModel() override;

    // Starts a batch of changes; rows found in an empty list are shown in one go at its end.
    void beginBatch();
    void endBatch();
    // Updates the row of the slot's participant, or adds one; the record stays here.
    session::User &upsert(const amf::Value &slot);
    // False when no row has that id.
    bool remove(double uniqueID);
    // Every row is worked out anew (the audio mode changed).
    void refreshAll();

    session::User *find(double uniqueID) const;
    session::User *at(int row) const;
    int indexOf(double uniqueID) const;
    // The rows in display order, as the chat reads them.
    std::vector<session::User *> usersList() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    int placeFor(const session::User &user) const;
    void reposition(int row);

    std::vector<std::unique_ptr<session::User>> m_rows;
    QHash<double, session::User *> m_byId;
    bool m_batch = false;
    bool m_filling = false;
    bool m_sorted = false;
};

} // namespace participants
