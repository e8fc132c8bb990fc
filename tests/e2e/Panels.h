#pragma once

// The gestures that the chat, poll and docking tests repeat, made by touch on
// real clients: joining as a presenter or an attendee, opening the chat to
// attendees, choosing a recipient, writing, and reading what a client shows.

#include "Meeting.h"
#include "Wait.h"

#include <QString>

namespace testing_support {

constexpr int kJoinMs = 30000;
constexpr int kShowMs = 15000;

// A meeting of its own, so that the demo's scripted talkers stay out of it.
inline QStringList talkMeeting() { return {QStringLiteral("--meeting"), QStringLiteral("talk:Team talk")}; }

inline std::unique_ptr<ClientProcess> joinAs(Meeting &meeting, const QString &name, bool presenter)
{
    return meeting.join(QStringLiteral("talk"),
                        name,
                        presenter ? QStringList{QStringLiteral("--param"), QStringLiteral("p=1")} : QStringList{});
}

// The working area shows once the attendee list has come in; the audio
// set-up that greets a joiner is closed as a person would close it.
inline bool inMeeting(ClientProcess &client)
{
    return client.waitForVisible(QStringLiteral("mainAppContainer"), kJoinMs) && Meeting::closeAudioSetUp(client);
}

// After a reconnection: the `screens`th meeting screen has run its start.
inline bool waitForRebuiltScreen(ClientProcess &client, int screens = 2)
{
    if (!waitUntil([&] { return client.log().count("user_init completed") >= screens; }, kJoinMs))
        return false;
    // The rebuilt screen may greet with the audio set-up again.
    if (client.waitForVisible(QStringLiteral("talkPreviewer"), 3000))
        return Meeting::closeAudioSetUp(client);
    return true;
}

// The QML warnings in a client's log.
inline QStringList qmlWarnings(ClientProcess &client)
{
    QStringList found;
    for (const QByteArray &line : client.log().split('\n')) {
        if (line.contains("qrc:/") && line.contains(".qml:"))
            found << QString::fromUtf8(line);
    }
    return found;
}

inline int intProperty(ClientProcess &client, const QString &name, const QString &property)
{
    const QJsonValue value = client.property(name, property);
    return value.isUndefined() ? -1 : value.toInt();
}

inline bool waitForCount(ClientProcess &client, const QString &name, int count,
                         const QString &property = QStringLiteral("count"))
{
    return waitUntil([&] { return intProperty(client, name, property) == count; }, kShowMs);
}

// A docked panel is open once its bar button has slid it all the way out (closed, it is tucked away).
inline bool isOpen(ClientProcess &client, const QString &panel)
{
    return client.property(panel, QStringLiteral("open")).toBool() &&
        client.property(panel, QStringLiteral("y")).toDouble() == 0;
}

inline bool waitForOpen(ClientProcess &client, const QString &panel, bool open = true)
{
    return waitUntil([&] { return isOpen(client, panel) == open; }, kShowMs);
}

// The chat wherever it stands: in the left panel, or docked under the bar.
inline QString chat(ClientProcess &client)
{
    return client.isVisible(QStringLiteral("chatScreen")) ? QStringLiteral("chatScreen") : QStringLiteral("dockedChat");
}

inline int chatLines(ClientProcess &client)
{
    return intProperty(client, chat(client) + QStringLiteral("/chatList"), QStringLiteral("count"));
}

inline QString chatLine(ClientProcess &client, int row)
{
    return client.property(chat(client) + QStringLiteral("/chatLine") + QString::number(row), QStringLiteral("text"))
        .toString();
}

inline bool waitForChatLines(ClientProcess &client, int count)
{
    return waitUntil([&] { return chatLines(client) == count; }, kShowMs);
}

// A presenter opens the chat to attendees with the audience-view control of
// the docked chat; everybody's chat then stands in the left panel.
inline bool openChat(ClientProcess &presenter)
{
    if (!presenter.waitForVisible(QStringLiteral("btnChat")) || !presenter.tap(QStringLiteral("btnChat")) ||
        !waitForOpen(presenter, QStringLiteral("dockedChat")) ||
        !presenter.tap(QStringLiteral("dockedChat/btnPresenterOnlyHide")))
        return false;
    return presenter.waitForVisible(QStringLiteral("chatScreen"));
}

// Opens a drop-down list by touch until `entry` shows in it. A tap that
// follows the closing of a list closely may not open it, as for a person.
inline bool openList(ClientProcess &client, const QString &list, const QString &entry)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (client.tap(list) && client.waitForVisible(entry, 2000))
            return true;
    }
    return false;
}

inline bool chooseRecipient(ClientProcess &client, const QString &entry)
{
    const QString list = chat(client) + QStringLiteral("/ddlUserList");
    return openList(client, list, QStringLiteral("recipient ") + entry) &&
        client.tap(QStringLiteral("recipient ") + entry) &&
        waitUntil([&] { return client.property(list, QStringLiteral("currentText")).toString() == entry; }, kShowMs);
}

// Types a message and sends it with the keyboard's Enter.
inline bool say(ClientProcess &client, const QString &text)
{
    return client.type(chat(client) + QStringLiteral("/txt_message"), text) && client.key(QStringLiteral("Return"));
}

} // namespace testing_support
