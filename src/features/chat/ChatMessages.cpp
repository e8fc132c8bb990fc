/*
 * Turns message records into chat lines and serves them to QML as a list model. A record is parsed
 * and marked up once in fromRecord, then append adds the result at the end; data just hands out
 * the stored strings.
 */
#include "features/chat/ChatMessages.h"

#include "features/chat/ChatLine.h"

using namespace Qt::StringLiterals;

namespace chat {

ChatMessage ChatMessage::fromRecord(const amf::Value &record)
{
    const auto text = [&](QStringView key) {
        // A record that is no object is treated as one with no fields, so it yields an empty line.
        const amf::Value value = record.isObject() ? record[key] : amf::Value();
        return value.isMissing() ? QString() : value.toString();
    };
    ChatMessage line{text(u"username"), text(u"to"), text(u"message"), {}};
    const QString shown = line.message.trimmed();
    // The cut is made on the typed text before markup is built, so it cannot split a tag or an
    // entity.
    line.markup = shown.size() > kShownLength ? messageMarkup(shown.left(kShownLength)) + u"…"_s : messageMarkup(shown);
    return line;
}

int ChatMessages::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

QVariant ChatMessages::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ChatMessage &line = m_lines[size_t(index.row())];
    switch (role) {
    case UsernameRole:
        return line.username;
    case ToRole:
        return line.to;
    case MessageRole:
        return line.message;
    case MarkupRole:
        return line.markup;
    default:
        return {};
    }
}

QHash<int, QByteArray> ChatMessages::roleNames() const
{
    return {{UsernameRole, "username"}, {ToRole, "to"}, {MessageRole, "message"}, {MarkupRole, "markup"}};
}

void ChatMessages::append(ChatMessage line)
{
    // Both row arguments are the count before insertion: with 5 lines, the new one is row 5.
    beginInsertRows({}, count(), count());
    m_lines.push_back(std::move(line));
    endInsertRows();
    Q_EMIT countChanged();
}

void ChatMessages::clear()
{
    // With no lines the removal range would be 0 to -1, which Qt does not accept.
    if (m_lines.empty())
        return;
    beginRemoveRows({}, 0, count() - 1);
    m_lines.clear();
    endRemoveRows();
    Q_EMIT countChanged();
}

} // namespace chat
