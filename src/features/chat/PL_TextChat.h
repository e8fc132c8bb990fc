#pragma once

// The meeting's text chat: it opens the chat's shared object, sends and shows
// messages, keeps the private-only filter, and decides to whom the
// participant may write from the presenters' chat switches and the attendee
// list. Its skin draws the lines, the inputs and the switches.

#include "features/chat/ChatMessages.h"
#include "features/chat/Recipients.h"
#include "platform/rtmp/ClientObject.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace session {
class BusEvent;
class PL_ModelLocator;
class SharedObjectProxy;
} // namespace session

namespace chat {

class PL_TextChat : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the meeting shell")
    Q_PROPERTY(chat::ChatMessages *messages READ messages CONSTANT)
    Q_PROPERTY(chat::RecipientModel *recipients READ recipients CONSTANT)
    Q_PROPERTY(ViewState state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    Q_PROPERTY(int chosenRecipient READ chosenRecipient WRITE chooseRecipient NOTIFY chosenRecipientChanged)
    Q_PROPERTY(QString chosenRecipientName READ chosenRecipientName NOTIFY chosenRecipientChanged)
    Q_PROPERTY(bool isPresenter READ isPresenter NOTIFY switchesChanged)
    Q_PROPERTY(bool chatOpen READ chatOpen NOTIFY switchesChanged)
    Q_PROPERTY(bool presentersOnly READ presentersOnly NOTIFY switchesChanged)
    Q_PROPERTY(bool groupChat READ groupChat NOTIFY switchesChanged)
    Q_PROPERTY(bool soundOn READ soundOn WRITE setSoundOn NOTIFY switchesChanged)
    Q_PROPERTY(bool mayWrite READ mayWrite NOTIFY switchesChanged)
    Q_PROPERTY(QString audienceViewHint READ audienceViewHint NOTIFY switchesChanged)
    Q_PROPERTY(QString presenterOnlyHint READ presenterOnlyHint NOTIFY switchesChanged)
    Q_PROPERTY(QString groupChatHint READ groupChatHint NOTIFY switchesChanged)
    Q_PROPERTY(QString soundHint READ soundHint NOTIFY switchesChanged)
    Q_PROPERTY(QString clearHint READ clearHint CONSTANT)
    Q_PROPERTY(bool sendToCalloutVisible READ sendToCalloutVisible CONSTANT)
    Q_PROPERTY(QString calloutLabel READ calloutLabel NOTIFY calloutLabelChanged)
    Q_PROPERTY(bool isDockedAndShowing READ isDockedAndShowing NOTIFY dockChanged)
    Q_PROPERTY(bool panelVisible READ panelVisible NOTIFY dockChanged)
    Q_PROPERTY(qreal panelY READ panelY NOTIFY dockChanged)
    Q_PROPERTY(qreal panelHeight READ panelHeight NOTIFY dockChanged)

public:
    enum class ViewState { RealTime, RecordingPlayback };
    Q_ENUM(ViewState)

    static constexpr QStringView className = u"PL_TextChat";
    static constexpr QStringView RECEIVE_MESSAGE = u"receiveMessage";
    static constexpr QStringView SHOW_ONLY_PRIVATE = u"setShowOnlyPrivateMessages";
    static constexpr QStringView SHOW_NOTIFICATION = u"showTCNotification";
    static constexpr QStringView SCREEN_SHARE_BUTTON = u"btnScreenShare";
    static constexpr QStringView MEETING_TYPE = u"meeting_type_id";
    static constexpr int WEBINAR = 3;
    static constexpr int ATTENDEE_LIST_RETRY_MS = 500;

    // Registers on the current model's bus and connects when the connection is up.
    explicit PL_TextChat(QObject *parent = nullptr);
    ~PL_TextChat() override;

    // The attendee list whose rows (roles "uniqueID" and "name") become recipients.
    void setAttendeeList(QAbstractItemModel *attendees);

    ChatMessages *messages() { return &m_messages; }
    RecipientModel *recipients() { return &m_recipients; }
    ViewState state() const { return m_state; }
    QString draft() const { return m_draft; }
    void setDraft(const QString &text);
    int chosenRecipient() const { return m_chosen; }
    QString chosenRecipientName() const;
    bool isPresenter() const;
    bool chatOpen() const;
    bool presentersOnly() const;
    bool groupChat() const;
    bool soundOn() const;
    void setSoundOn(bool on);
    bool mayWrite() const { return chatOpen() || isPresenter(); }
    QString audienceViewHint() const;
    QString presenterOnlyHint() const;
    QString groupChatHint() const;
    QString soundHint() const;
    QString clearHint() const;
    bool sendToCalloutVisible() const { return m_calloutVisible; }
    QString calloutLabel() const { return m_calloutLabel; }
    bool isDockedAndShowing() const { return m_docked; }
    bool panelVisible() const { return m_panelVisible; }
    qreal panelY() const { return m_panelY; }
    qreal panelHeight() const { return m_panelHeight; }

    // Sends `text` to the chosen recipient; false (and nothing sent) when empty or not allowed.
    bool sendMessage(const QString &text);
    // Sends the draft; the draft is emptied only when it went out.
    Q_INVOKABLE bool send() { return sendMessage(m_draft); }
    Q_INVOKABLE void chooseRecipient(int row);
    // A tap in the webinar callout's list.
    Q_INVOKABLE void chooseFromCallout(int row);
    // The presenters' controls.
    Q_INVOKABLE void pressAudienceView();
    Q_INVOKABLE void togglePresenterOnly(bool on);
    Q_INVOKABLE void toggleGroupChat(bool on);
    Q_INVOKABLE void pressClear();
    // A tapped link of a line: only web addresses are opened.
    Q_INVOKABLE void openLink(const QString &address);

    // Docking under the control bar, from the bar's place and the application's height.
    Q_INVOKABLE void showListInControlBar(qreal stageHeight, qreal barY, qreal barHeight);
    Q_INVOKABLE void hideListInControlBar(qreal barY);

    // The chat shared object's methods, as the server invokes them.
    void message(const amf::Value &record, const amf::Value &fromId);
    void receiveMessageToFrom(const amf::Value &record, const amf::Value &toId, const amf::Value &fromId);
    void clearHistory();

    bool canShowMessage(const amf::Value &toId, const amf::Value &fromId) const;

Q_SIGNALS:
    void stateChanged();
    void draftChanged();
    void chosenRecipientChanged();
    void switchesChanged();
    void calloutLabelChanged();
    void dockChanged();
    // The skin plays the notification sound.
    void notificationSound();
    // The skin moves the list to its last line and gives the input the focus.
    void scrollToEnd();
    void focusInput();

private:
    // Chooses the recipient in `row`; false, changing nothing, when there is no such row.
    bool setChosen(int row);
    void listen(QStringView type, void (PL_TextChat::*handler)(const session::BusEvent &));
    void raise(QStringView type, amf::Value data = amf::Value::null());
    amf::Value slot(QStringView name) const;
    void writeSlot(const QString &name, bool value);

    void onConnect(const session::BusEvent &);
    void addMessageToHistory(const session::BusEvent &event);
    void receiveHistory(const session::BusEvent &event);
    void receiveMessage(const session::BusEvent &event);
    void chatClear(const session::BusEvent &);
    void clearPreviousHistory(const session::BusEvent &);
    void setShowOnlyPrivateMessages(const session::BusEvent &event);
    void chatVisibleStatus(const session::BusEvent &);
    void chatPrivate(const session::BusEvent &);
    void populateAttendanceList(const session::BusEvent &);
    void sendAttendeeListToApplet(const session::BusEvent &);

    void rebuildRecipients();
    Attendee attendeeAt(int row) const;
    void readAllAttendees();
    void keepChoice();
    void addLine(const amf::Value &record);
    void emptyList();
    amf::Value recipientsForApplet() const;

    QPointer<session::PL_ModelLocator> m_model;
    ChatMessages m_messages;
    RecipientModel m_recipients;
    rtmp::ClientMethods m_client;
    std::unique_ptr<session::SharedObjectProxy> m_sharedObject;
    QPointer<QAbstractItemModel> m_attendees;
    ViewState m_state = ViewState::RealTime;
    QString m_draft;
    int m_chosen = -1;
    double m_chosenId = 0;
    int m_idRole = -1;
    int m_nameRole = Qt::DisplayRole;
    bool m_onlyPrivate = false;
    bool m_calloutVisible = false;
    QString m_calloutLabel;
    bool m_docked = false;
    bool m_panelVisible = true;
    qreal m_panelY = 0;
    qreal m_panelHeight = 0;
};

} // namespace chat
