#pragma once

// The poll window: presenters see the stored polls, start voting on the
// selected one, stop it and close the poll, and choose how much of the
// results attendees see; everybody sees the running poll and votes there.
// It writes the meeting's poll status and results privacy into the main
// shared object and follows both.

#include "features/polls/LivePoll.h"
#include "features/polls/PollListAddEdit.h"
#include "platform/rtmp/SharedObject.h"
#include "session/PL_ModalDialogPanel.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace polls {

class PollManager;

// Where a moved window goes so that it stays inside the application.
QPointF keepOnScreen(const QRectF &window, const QSizeF &application);

class PollContainer : public session::PL_ModalDialogPanel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the poll manager")
    Q_PROPERTY(ViewState state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusChanged)
    Q_PROPERTY(int resultsEntry READ resultsEntry NOTIFY statusChanged)
    Q_PROPERTY(bool isPresenter READ isPresenter NOTIFY stateChanged)
    Q_PROPERTY(bool canStartVoting READ canStartVoting NOTIFY selectionChanged)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY submitChanged)
    Q_PROPERTY(QString closeVotingLabel READ closeVotingLabel NOTIFY stateChanged)
    Q_PROPERTY(polls::LivePoll *theLivePoll READ theLivePoll CONSTANT)
    Q_PROPERTY(polls::PollListAddEdit *pollListAddEdit READ pollListAddEdit CONSTANT)

public:
    enum class ViewState { List, Voting };
    Q_ENUM(ViewState)

    static constexpr QStringView className = u"PollContainer";
    static constexpr QStringView POLLS_SO = u"polls_so";

    // Makes the window with its list and running poll; it hears nothing until init().
    explicit PollContainer(PollManager *manager = nullptr, QObject *parent = nullptr);
    ~PollContainer() override;

    // Starts listening and applies the meeting's poll; runs once, when the window has opened.
    void init();
    QUrl skin() const override;

    // A drag of the window by its title, by (dx, dy); the window, `size` large,
    // stays inside the view.
    Q_INVOKABLE void dragBy(qreal dx, qreal dy, const QSizeF &size);

    ViewState state() const { return m_state; }
    QString statusText() const { return m_statusText; }
    int resultsEntry() const { return m_resultsEntry; }
    bool isPresenter() const;
    bool canStartVoting() const;
    bool canSubmit() const;
    QString closeVotingLabel() const;
    LivePoll *theLivePoll() { return &m_livePoll; }
    PollListAddEdit *pollListAddEdit() { return &m_list; }
    PollVO *m_localCurrentPollforEditing() const { return m_list.selectedPoll(); }

    Q_INVOKABLE void beginVoting();
    Q_INVOKABLE void stopVoting();
    // Close Polling, and the window's own close.
    Q_INVOKABLE void endVoting();
    Q_INVOKABLE void submit() { m_livePoll.btnSubmit_clickHandler(); }
    // An entry of the results drop-down: 0 totals and percentages, 1 percentages, 2 none.
    Q_INVOKABLE void chooseResults(int entry);

    // Every change list of the stored polls: each named slot on the bus, then the list again.
    void onStoredPollsSync(const std::vector<rtmp::SharedObject::Change> &changes);

Q_SIGNALS:
    void stateChanged();
    void statusChanged();
    void selectionChanged();
    void submitChanged();
    // The window asks to be taken off the screen.
    void hideRequested();

protected:
    void creationCompleteHandler() override;

private:
    void listen(QStringView type, std::function<void(const session::BusEvent &)> handler);
    void onConnect();
    void loadPolls();
    void pollStatusHandler(double status);
    void pollPrivateHandler(double privacy);
    void refresh();
    void setState(ViewState state);
    void writeSlot(QStringView name, const amf::Value &value);
    amf::Value slot(QStringView name) const;

    QPointer<session::PL_ModelLocator> m_model;
    LivePoll m_livePoll;
    PollListAddEdit m_list;
    PollVO m_runningPoll;
    std::unique_ptr<session::SharedObjectProxy> m_storedPolls;
    ViewState m_state = ViewState::List;
    QString m_statusText;
    int m_resultsEntry = -1;
    bool m_initialised = false;
};

} // namespace polls
