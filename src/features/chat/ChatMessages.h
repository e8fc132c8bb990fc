#pragma once

// The chat's lines in arrival order, each kept with its markup made once,
// when it arrives, so that drawing a line never parses its text again.

#include "platform/amf/Value.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace chat {

struct ChatMessage
{
    // A line shows at most this much of its message, so that a huge one
    // (anybody may send a megabyte) cannot stall the drawing of the list.
    static constexpr qsizetype kShownLength = 10000;

    QString username;
    QString to;
    QString message; // as typed
    QString markup;  // the message as the line shows it, cut after kShownLength characters

    // From a message record; fields that are missing read as empty.
    static ChatMessage fromRecord(const amf::Value &record);
};

class ChatMessages : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { UsernameRole = Qt::UserRole + 1, ToRole, MessageRole, MarkupRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_lines.size()); }
    const ChatMessage &at(int row) const { return m_lines.at(size_t(row)); }
    void append(ChatMessage line);
    void clear();

Q_SIGNALS:
    void countChanged();

private:
    std::vector<ChatMessage> m_lines;
};

} // namespace chat
