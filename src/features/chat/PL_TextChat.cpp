/*
 * Connects the chat panel to the meeting's message bus and to the chat's shared object. A received
 * message becomes a history event, passes the private-only filter, and goes to the host applet and
 * then the line list. The chat's three meeting-wide switches are slots of the main shared object,
 * read afresh whenever needed. The recipient list joins entries chosen by those switches with
 * people copied row by row from the attendee model, and the choice is held by id so that it
 * survives changes in both. People appear once setAttendeeList has been called; until then a
 * rebuild retries on a timer.
 */
#include "features/chat/PL_TextChat.h"

#include "platform/device/Browser.h"
#include "platform/device/Scheduler.h"
#include "session/Constants.h"
#include "session/LogManager.h"
#include "session/MeetingEvent.h"
#include "session/NetConnectionEventHandler.h"
#include "session/PL_ModelLocator.h"
#include "session/PL_NetConnection.h"
#include "session/SharedObjectProxy.h"

#include <QUrl>

#include <cmath>

using namespace Qt::StringLiterals;
using session::BusEvent;
using session::MeetingEvent;
using Handlers = session::NetConnectionEventHandler;

namespace chat {

namespace {

const QString category = PL_TextChat::className.toString();

// Participant ids compare as numbers; a missing or non-numeric one matches nobody.
double idOf(const amf::Value &id) { return id.isMissing() ? std::nan("") : id.toNumber(); }

} // namespace

// Client methods are registered first, because onConnect hands m_client to the shared object and
// may run from within this constructor. The switches and recipients are brought up to date at the
// end, once the listeners are in place.
PL_TextChat::PL_TextChat(QObject *parent) : QObject(parent), m_model(session::PL_ModelLocator::getInstance())
{
    session::LogManager::debugLog(u"init"_s, category);
    m_client.on(u"message"_s, this, [this](const std::vector<amf::Value> &args) {
        // Arguments left out by the caller become default values instead of a read past the end of
        // the vector.
        message(args.size() > 0 ? args[0] : amf::Value(), args.size() > 1 ? args[1] : amf::Value());
        return amf::Value();
    });
    m_client.on(u"receiveMessageToFrom"_s, this, [this](const std::vector<amf::Value> &args) {
        receiveMessageToFrom(args.size() > 0 ? args[0] : amf::Value(),
                             args.size() > 1 ? args[1] : amf::Value(),
                             args.size() > 2 ? args[2] : amf::Value());
        return amf::Value();
    });
    m_client.on(u"clearHistory"_s, this, [this](const std::vector<amf::Value> &) {
        clearHistory();
        return amf::Value();
    });

    listen(MeetingEvent::CONNECT, &PL_TextChat::onConnect);
    m_model->messageTarget()->listen(MeetingEvent::DISCONNECT, this, [](const BusEvent &) {});
    auto *connection = qobject_cast<session::PL_NetConnection *>(m_model->plNetConnection());
    // If the connection is already up, its CONNECT event may have gone by before this object
    // listened, so the handler is called directly.
    if (connection && connection->connected()) {
        session::LogManager::infoLog(u"connection is up: connecting the chat"_s, category);
        onConnect(BusEvent(MeetingEvent::CONNECT.toString()));
    }
    listen(MeetingEvent::CHAT_CLEAR, &PL_TextChat::chatClear);
    listen(MeetingEvent::CHAT_MESSAGE, &PL_TextChat::addMessageToHistory);
    listen(MeetingEvent::CHAT_PRIVATE, &PL_TextChat::chatPrivate);
    listen(MeetingEvent::CHAT_VISIBLE_STATUS, &PL_TextChat::chatVisibleStatus);
    listen(MeetingEvent::ATTENDANCE_UPDATE, &PL_TextChat::populateAttendanceList);
    listen(MeetingEvent::CAN_CHAT_PRIVATE_AMONG_PARTICIPANTS, &PL_TextChat::populateAttendanceList);
    listen(MeetingEvent::CLEAR_PREVIOUS_HISTORY, &PL_TextChat::clearPreviousHistory);
    listen(MeetingEvent::CLEAR_MY_HISTORY, &PL_TextChat::chatClear);
    listen(RECEIVE_MESSAGE, &PL_TextChat::receiveMessage);
    listen(MeetingEvent::ADD_MESSAGE_TO_HISTORY, &PL_TextChat::addMessageToHistory);
    listen(SHOW_ONLY_PRIVATE, &PL_TextChat::setShowOnlyPrivateMessages);
    listen(MeetingEvent::RECEIVE_HISTORY, &PL_TextChat::receiveHistory);
    listen(MeetingEvent::ON_RECORDING_SEEK, &PL_TextChat::chatClear);
    listen(SCREEN_SHARE_BUTTON, &PL_TextChat::sendAttendeeListToApplet);

    const auto *root = m_model->rootVariableVO();
    if (root->isRecordingPlayback() || root->isRecordingApp()) {
        m_state = ViewState::RecordingPlayback;
        Q_EMIT stateChanged();
    }
    connect(m_model, &session::PL_ModelLocator::fieldChanged, this, [this](const QString &field) {
        if (field == u"isPresenter" || field == u"isTextChatSoundNotificationOn")
            Q_EMIT switchesChanged();
        // The attendee list reports a demotion before the participant's own
        // role changes: without this the former presenter would keep
        // recipients the server no longer lets them write to.
        if (field == u"isPresenter" && m_attendees)
            rebuildRecipients();
    });
    // Called directly to take over the slot's current value without waiting for a change. No
    // attendee list is set yet, so the rebuild it asks for starts the retry timer.
    chatVisibleStatus(BusEvent(MeetingEvent::CHAT_VISIBLE_STATUS.toString()));
    m_calloutVisible = slot(MEETING_TYPE).toNumber() == WEBINAR;
}

PL_TextChat::~PL_TextChat() = default;

// Follows a new attendee model. The former one is disconnected first, since its row numbers would
// otherwise be applied to a list copied from another model.
void PL_TextChat::setAttendeeList(QAbstractItemModel *attendees)
{
    if (m_attendees == attendees)
        return;
    if (m_attendees)
        m_attendees->disconnect(this);
    m_attendees = attendees;
    if (!attendees)
        return;
    // The recipients follow the attendees row by row: one participant's
    // change reads that participant's row alone.
    connect(attendees, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
        // Ascending order puts each person straight at the final row; the rows before it are
        // already in place.
        for (int row = first; row <= last; ++row)
            m_recipients.insertPerson(row, attendeeAt(row));
        keepChoice();
    });
    connect(attendees, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &, int first, int last) {
        // Goes from the last row to the first, so that a removal does not shift the rows still to
        // be removed.
        for (int row = last; row >= first; --row)
            m_recipients.removePerson(row);
        keepChoice();
    });
    connect(attendees,
            &QAbstractItemModel::rowsMoved,
            this,
            [this](const QModelIndex &, int first, int last, const QModelIndex &, int destination) {
                // Qt counts the destination before the move; one row at a time.
                for (int k = 0; k <= last - first; ++k) {
                    // Moving down, rows 1 to 2 with destination 5 become two moves from 1 to 4, as
                    // each move brings the next person up to row 1. Moving up, rows 3 to 4 with
                    // destination 1 become 3 to 1 and then 4 to 2.
                    const int from = destination > first ? first : first + k;
                    const int to = destination > first ? destination - 1 : destination + k;
                    m_recipients.movePerson(from, to);
                }
                keepChoice();
            });
    // Names change without an "attendance_update".
    connect(attendees,
            &QAbstractItemModel::dataChanged,
            this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                    m_recipients.changePerson(row, attendeeAt(row));
                keepChoice();
            });
    connect(attendees, &QAbstractItemModel::modelReset, this, &PL_TextChat::readAllAttendees);
    connect(attendees, &QAbstractItemModel::layoutChanged, this, &PL_TextChat::readAllAttendees);
    readAllAttendees();
}

// Uses the role numbers that readAllAttendees looked up, so that method must have run for the
// current model first.
Attendee PL_TextChat::attendeeAt(int row) const
{
    const QModelIndex index = m_attendees->index(row, 0);
    return {index.data(m_idRole).toDouble(), index.data(m_nameRole).toString()};
}

// Copies the whole attendee model after a reset or a new layout, when row-by-row changes cannot be
// followed.
void PL_TextChat::readAllAttendees()
{
    if (!m_attendees)
        return;
    const QHash<int, QByteArray> roles = m_attendees->roleNames();
    // Roles are found by name, because their numbers belong to the model; they are looked up again
    // here since a reset may change them. Without a "name" role the display text serves as the
    // name.
    m_idRole = roles.key("uniqueID", -1);
    m_nameRole = roles.key("name", Qt::DisplayRole);
    std::vector<Attendee> people;
    people.reserve(size_t(m_attendees->rowCount()));
    for (int row = 0; row < m_attendees->rowCount(); ++row)
        people.push_back(attendeeAt(row));
    m_recipients.resetPeople(people);
    keepChoice();
}

// Finds the chosen entry again by its id after rows have changed. If the choice was row 4 and
// somebody above it leaves, the id is found at row 3 and the new row is announced. An empty list
// gives row -1.
void PL_TextChat::keepChoice()
{
    // The chosen entry stays chosen while it is listed; otherwise the first one is.
    const int found = m_recipients.rowOf(m_chosenId);
    const int row = found >= 0 ? found : (m_recipients.count() > 0 ? 0 : -1);
    if (row == m_chosen)
        return;
    m_chosen = row;
    m_chosenId = row >= 0 ? m_recipients.at(row).uniqueID : 0;
    Q_EMIT chosenRecipientChanged();
}

// Subscribes a member function to one event type. The handlers share one signature, even those
// that ignore the event, so that a single pointer type fits them; passing this ties the listener
// to the chat's lifetime.
void PL_TextChat::listen(QStringView type, void (PL_TextChat::*handler)(const BusEvent &))
{
    m_model->messageTarget()->listen(type, this, [this, handler](const BusEvent &event) { (this->*handler)(event); });
}

// Dispatches on the same target that listen subscribes to, so the chat hears its own events:
// message raises ADD_MESSAGE_TO_HISTORY and addMessageToHistory receives it.
void PL_TextChat::raise(QStringView type, amf::Value data)
{
    if (m_model)
        m_model->messageTarget()->dispatchEvent(MeetingEvent(type, true, false, std::move(data)));
}

amf::Value PL_TextChat::slot(QStringView name) const
{
    const auto *slots = m_model ? qobject_cast<session::SharedSlots *>(m_model->plMainSharedObject()) : nullptr;
    return slots ? slots->getProperty(name) : amf::Value();
}

// Needs a SharedObjectProxy, while slot is content with any SharedSlots; with another kind of
// object the write does nothing. No signal is emitted here: switchesChanged comes from the
// handlers of the switches' events.
void PL_TextChat::writeSlot(const QString &name, bool value)
{
    if (auto *main = m_model ? qobject_cast<session::SharedObjectProxy *>(m_model->plMainSharedObject()) : nullptr)
        main->setProperty(name, amf::Value(value));
}

// Messaging

void PL_TextChat::onConnect(const BusEvent &)
{
    session::LogManager::debugLog(u"onConnect"_s, category);
    if (auto *connection = qobject_cast<session::PL_NetConnection *>(m_model->plNetConnection())) {
        // A further CONNECT event replaces the proxy, and the assignment destroys the former one.
        m_sharedObject = std::make_unique<session::SharedObjectProxy>(
            session::SharedObjectNames::CHAT_SO.toString(), connection, false);
        // The client is set before connecting, so that calls arriving as soon as the object is
        // joined find their handlers.
        m_sharedObject->setClient(this, &m_client);
        m_sharedObject->connect();
    }
    raise(Handlers::CHAT_CONNECT);
    Q_EMIT focusInput();
    session::LogManager::debugLog(u"finished onConnect"_s, category);
}

void PL_TextChat::setDraft(const QString &text)
{
    if (m_draft == text)
        return;
    m_draft = text;
    Q_EMIT draftChanged();
}

// Sends the text to the chosen recipient and returns whether it was sent. On false the draft stays
// as it is; on success it is cleared without waiting for the message to come back.
bool PL_TextChat::sendMessage(const QString &text)
{
    if (text.isEmpty() || !mayWrite())
        return false;
    // Before the first rebuild no entry is chosen: the message goes to the
    // first recipient the switches allow now.
    double to = m_chosen >= 0 && m_chosen < m_recipients.count()
        ? m_recipients.at(m_chosen).uniqueID
        : recipientsFor({chatOpen(), presentersOnly(), groupChat()}, isPresenter(), {}, 0).front().uniqueID;
    raise(Handlers::SEND_MESSAGE,
          amf::Value::object({{u"toUniqueID"_s, amf::Value(amf::numberToString(to))}, {u"mesg"_s, amf::Value(text)}}));
    setDraft({});
    return true;
}

// Carries no recipient id, so in private-only mode such a message is shown just when the
// participant sent it.
void PL_TextChat::message(const amf::Value &record, const amf::Value &fromId)
{
    raise(MeetingEvent::ADD_MESSAGE_TO_HISTORY,
          amf::Value::object({{u"msgData"_s, record}, {u"fromUniqueID"_s, fromId}}));
}

void PL_TextChat::receiveMessageToFrom(const amf::Value &record, const amf::Value &toId, const amf::Value &fromId)
{
    // Checked before raising, so that a message the filter hides causes no event and therefore no
    // notification or sound.
    if (canShowMessage(toId, fromId)) {
        raise(MeetingEvent::ADD_MESSAGE_TO_HISTORY,
              amf::Value::object({{u"msgData"_s, record}, {u"toUniqueID"_s, toId}, {u"fromUniqueID"_s, fromId}}));
    }
}

void PL_TextChat::clearHistory() { emptyList(); }

// Without the private-only mode everything passes. With it, for participant 7, a message from 3 to
// 7 passes and one from 3 to 5 does not. A missing id becomes NaN, which equals nothing, not even
// another NaN.
bool PL_TextChat::canShowMessage(const amf::Value &toId, const amf::Value &fromId) const
{
    if (!m_onlyPrivate)
        return true;
    const double self = m_model ? m_model->currentUser()->uniqueID() : std::nan("");
    return idOf(toId) == self || idOf(fromId) == self;
}

void PL_TextChat::addMessageToHistory(const BusEvent &event)
{
    const amf::Value &data = event.eventData();
    if (canShowMessage(data[u"toUniqueID"], data[u"fromUniqueID"])) {
        raise(SHOW_NOTIFICATION, amf::Value::object({{u"val"_s, amf::Value(true)}}));
        // In playback the event data is itself the message record; otherwise the record sits in
        // its msgData field.
        addLine(m_model->rootVariableVO()->isRecordingPlayback() ? data : data[u"msgData"]);
        Q_EMIT scrollToEnd();
    }
    if (soundOn())
        Q_EMIT notificationSound();
}

// Adds a batch of past messages directly, without the notification and sound of a new one, and
// scrolls once at the end. Data that is not an array is ignored.
void PL_TextChat::receiveHistory(const BusEvent &event)
{
    const amf::Value history = event.eventData()[u"hArray"];
    session::LogManager::debugLog(u"receiveHistory "_s + QString::number(history.size()), category);
    if (!history.isArray())
        return;
    for (const amf::Value &record : history.elements())
        addLine(record);
    Q_EMIT scrollToEnd();
}

void PL_TextChat::receiveMessage(const BusEvent &event)
{
    if (canShowMessage(amf::Value(), event.eventData()[u"fromUniqueID"]))
        raise(MeetingEvent::ADD_MESSAGE_TO_HISTORY, event.eventData());
}

void PL_TextChat::chatClear(const BusEvent &) { emptyList(); }

// Only raises the request; the lines go when clearHistory or chatClear reaches emptyList.
void PL_TextChat::clearPreviousHistory(const BusEvent &) { raise(Handlers::CLEAR_HISTORY); }

void PL_TextChat::setShowOnlyPrivateMessages(const BusEvent &event)
{
    m_onlyPrivate = event.eventData()[u"val"].toBool();
    // Stored lines keep no participant ids and so cannot be filtered afterwards; the list is
    // emptied instead, through chatClear. Switching the mode off does not bring the lines back.
    if (m_onlyPrivate)
        raise(MeetingEvent::CLEAR_MY_HISTORY);
}

// The host applet mirrors the list: it gets the raw record here and a clear command in emptyList,
// so lines should be added and removed through these two methods.
void PL_TextChat::addLine(const amf::Value &record)
{
    m_model->hostCommand(u"ScreenSharingApplet_SendChatMessage"_s, {record});
    m_messages.append(ChatMessage::fromRecord(record));
}

void PL_TextChat::emptyList()
{
    m_model->hostCommand(u"ScreenSharingApplet_ClearChat"_s);
    m_messages.clear();
}

// Recipients and switches

bool PL_TextChat::isPresenter() const { return m_model && m_model->isPresenter(); }
bool PL_TextChat::chatOpen() const { return slot(MeetingEvent::CHAT_VISIBLE_STATUS).toBool(); }
bool PL_TextChat::presentersOnly() const { return slot(MeetingEvent::CHAT_PRIVATE).toBool(); }
bool PL_TextChat::groupChat() const { return slot(MeetingEvent::CAN_CHAT_PRIVATE_AMONG_PARTICIPANTS).toBool(); }
bool PL_TextChat::soundOn() const { return m_model && m_model->isTextChatSoundNotificationOn(); }

// Emits nothing itself; the model's fieldChanged signal leads to switchesChanged.
void PL_TextChat::setSoundOn(bool on)
{
    if (m_model)
        m_model->setIsTextChatSoundNotificationOn(on);
}

QString PL_TextChat::audienceViewHint() const
{
    return chatOpen() ? u"Remove from audience view"_s : u"Add to audience view"_s;
}
QString PL_TextChat::presenterOnlyHint() const
{
    return presentersOnly() ? u"Show attendee chat to all"_s : u"Show attendee chat only to presenters"_s;
}
QString PL_TextChat::groupChatHint() const
{
    return groupChat() ? u"Disable private chat between attendees"_s : u"Enable private chat between attendees"_s;
}
QString PL_TextChat::soundHint() const
{
    return soundOn() ? u"Disable sound notification of chat messages"_s
                     : u"Enable sound notification of chat messages"_s;
}
QString PL_TextChat::clearHint() const { return u"Clear Chat History for Everyone"_s; }

QString PL_TextChat::chosenRecipientName() const
{
    return m_chosen >= 0 && m_chosen < m_recipients.count() ? m_recipients.at(m_chosen).name : QString();
}

void PL_TextChat::chooseRecipient(int row)
{
    if (setChosen(row))
        Q_EMIT focusInput();
}

// Accepts -1 for no choice and refuses rows outside the list. It returns true even if the row was
// already chosen, so chooseRecipient still moves the focus.
bool PL_TextChat::setChosen(int row)
{
    if (row < -1 || row >= m_recipients.count())
        return false;
    // Stored even when the row stays the same, because after a rebuild that row may hold another
    // recipient.
    m_chosenId = row >= 0 ? m_recipients.at(row).uniqueID : 0;
    if (m_chosen != row) {
        m_chosen = row;
        Q_EMIT chosenRecipientChanged();
    }
    return true;
}

void PL_TextChat::chooseFromCallout(int row)
{
    if (row < 0 || row >= m_recipients.count())
        return;
    chooseRecipient(row);
    // A copy of the name at the moment of choosing; later changes to the list do not alter the
    // label.
    m_calloutLabel = m_recipients.at(row).name;
    Q_EMIT calloutLabelChanged();
}

// Writes the opposite of the slot's present value, whereas the two toggles below take the wanted
// state from their caller.
void PL_TextChat::pressAudienceView()
{
    if (isPresenter())
        writeSlot(MeetingEvent::CHAT_VISIBLE_STATUS.toString(), !chatOpen());
}

void PL_TextChat::togglePresenterOnly(bool on)
{
    if (isPresenter())
        writeSlot(MeetingEvent::CHAT_PRIVATE.toString(), on);
}

void PL_TextChat::toggleGroupChat(bool on)
{
    if (isPresenter())
        writeSlot(MeetingEvent::CAN_CHAT_PRIVATE_AMONG_PARTICIPANTS.toString(), on);
}

void PL_TextChat::pressClear()
{
    if (isPresenter())
        raise(Handlers::CLEAR_HISTORY);
}

void PL_TextChat::chatVisibleStatus(const BusEvent &)
{
    const bool open = chatOpen();
    m_model->setIsChatAvailableToAttendees(open);
    session::LogManager::debugLog(u"chatVisibleStatus "_s + (open ? u"true"_s : u"false"_s), category);
    Q_EMIT switchesChanged();
    rebuildRecipients();
}

void PL_TextChat::chatPrivate(const BusEvent &)
{
    session::LogManager::debugLog(u"chatPrivate "_s + (presentersOnly() ? u"true"_s : u"false"_s), category);
    Q_EMIT switchesChanged();
    // Leads to populateAttendanceList, which rebuilds the recipients, so no rebuild is called
    // here.
    raise(MeetingEvent::ATTENDANCE_UPDATE, slot(MeetingEvent::CAN_CHAT_PRIVATE_AMONG_PARTICIPANTS));
}

void PL_TextChat::populateAttendanceList(const BusEvent &)
{
    Q_EMIT switchesChanged();
    rebuildRecipients();
}

// Recomputes the list after a switch or role change, restores the choice by id and sends the
// result to the host applet.
void PL_TextChat::rebuildRecipients()
{
    if (!m_attendees) {
        m_model->scheduler().after(this, ATTENDEE_LIST_RETRY_MS, [this] { rebuildRecipients(); });
        return;
    }
    // The entries that head the list, and whether the people follow them;
    // the people themselves follow the attendee list row by row.
    const ChatSwitches switches{chatOpen(), presentersOnly(), groupChat()};
    // Called with no people, recipientsFor yields just the leading entries. People follow them if
    // private chat among attendees is on, or if the participant is a presenter and the chat is
    // open.
    m_recipients.setSwitches(recipientsFor(switches, isPresenter(), {}, 0),
                             switches.amongAttendees || (isPresenter() && switches.open),
                             m_model->currentUser()->uniqueID());
    const int found = m_recipients.rowOf(m_chosenId);
    m_chosen = -1; // the list has been rebuilt: always announce the choice
    // Without moving the focus: the list follows the attendees, not a choice of the participant's.
    setChosen(found >= 0 ? found : 0);
    // Also covers an empty list, where setChosen refuses row 0 and m_chosen stays -1.
    Q_EMIT chosenRecipientChanged();
    m_model->hostCommand(u"ScreenSharingApplet_PopulateAttendanceList"_s, {recipientsForApplet()});
}

void PL_TextChat::sendAttendeeListToApplet(const BusEvent &)
{
    if (m_recipients.count() > 0)
        m_model->hostCommand(u"ScreenSharingApplet_PopulateAttendanceList"_s, {recipientsForApplet()});
}

amf::Value PL_TextChat::recipientsForApplet() const { return amf::Value::array(m_recipients.appletEntries()); }

void PL_TextChat::openLink(const QString &address)
{
    const QUrl url(address);
    if (m_model && url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https"))
        m_model->browser().open(url, u"_blank"_s);
}

// Docking

void PL_TextChat::showListInControlBar(qreal stageHeight, qreal barY, qreal barHeight)
{
    // With a stage height of 900 and a bar at 850 that is 50 high, the panel is 300 high and
    // starts at 910, 10 below the bar's lower edge.
    m_panelHeight = stageHeight / 3;
    m_panelVisible = true;
    m_panelY = barY + barHeight + 10;
    m_docked = true;
    Q_EMIT dockChanged();
}

void PL_TextChat::hideListInControlBar(qreal barY)
{
    // Uses the height from the last showing: with the bar at 850 and a height of 300, the panel
    // goes to 502.
    m_panelY = barY - m_panelHeight - 48;
    m_panelVisible = false;
    m_docked = false;
    Q_EMIT dockChanged();
}

} // namespace chat
