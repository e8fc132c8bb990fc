#pragma once

// The running poll as everybody sees it: its question and answers from the
// running-poll shared object, this participant's choice and vote, and one
// result bar per answer drawn as far as the results privacy allows.

#include "controls/SparkProgressBar.h"
#include "features/polls/PollVO.h"
#include "platform/amf/Value.h"
#include "platform/rtmp/SharedObject.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <memory>

namespace session {
class BusEvent;
class PL_ModelLocator;
class SharedObjectProxy;
} // namespace session

namespace polls {

class PollManager;

class LivePoll : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the poll window")
    Q_PROPERTY(polls::PollVO *poll READ poll NOTIFY pollChanged)
    Q_PROPERTY(int myVote READ myVote WRITE choose NOTIFY voteChanged)
    Q_PROPERTY(bool voted READ voted NOTIFY voteChanged)
    Q_PROPERTY(ViewState state READ state NOTIFY stateChanged)
    Q_PROPERTY(QVariantList rowsShown READ rowsShown NOTIFY rowsChanged)

public:
    enum class ViewState { Presenter, Viewer };
    Q_ENUM(ViewState)

    static constexpr QStringView className = u"LivePoll";
    static constexpr QStringView FULL_TEMPLATE = u"%1/%2 votes, %3%";
    static constexpr QStringView PERCENT_TEMPLATE = u"%3%";

    explicit LivePoll(PollManager *manager, QObject *parent = nullptr);
    ~LivePoll() override;

    PollVO *poll() const { return m_poll; }
    // A presenter's start: the window hands over the poll to run.
    void setPoll(PollVO *poll);
    int myVote() const { return m_myVote; }
    bool voted() const { return m_voted; }
    ViewState state() const { return m_state; }
    QVariantList rowsShown() const;
    // Answer n's result bar, 1 to 5; none for another number.
    Q_INVOKABLE controls::SparkProgressBar *barAt(int n) const;
    controls::SparkProgressBar &bar(int n) { return *m_bars[size_t(n - 1)]; }
    bool isRowShown(int n) const { return m_rowShown[size_t(n - 1)]; }

    // A tap on answer n's choice button.
    Q_INVOKABLE void choose(int n);
    Q_INVOKABLE void btnSubmit_clickHandler();

    void displayPoll();
    void savePoll();
    void clearLocalVotes();
    void setPollPrivacy(double privacy);
    // One entry of the running-poll object's change list, with the slot's current value.
    void applySlot(const QString &name, const QString &code, const amf::Value &value);

Q_SIGNALS:
    void pollChanged();
    void voteChanged();
    void stateChanged();
    void rowsChanged();

private:
    // The manager given, else the process's one once it exists.
    PollManager *manager() const;
    void listen(QStringView type, std::function<void(const session::BusEvent &)> handler);
    void onConnect();
    void showAnswers(const std::array<QString, PollCodes::MAX_POLL_ANSWERS> &answers);
    void applyCount(int n, double count);
    void setState(ViewState state);
    void recordedPollCreate();

    QPointer<session::PL_ModelLocator> m_model;
    QPointer<PollManager> m_manager;
    PollVO m_ownPoll;
    QPointer<PollVO> m_poll;
    std::shared_ptr<PollVO> m_recordShown; // keeps a replayed poll on screen
    std::array<std::unique_ptr<controls::SparkProgressBar>, PollCodes::MAX_POLL_ANSWERS> m_bars;
    std::array<bool, PollCodes::MAX_POLL_ANSWERS> m_rowShown{};
    std::unique_ptr<session::SharedObjectProxy> m_sharedObject;
    int m_myVote = 0;
    bool m_voted = false;
    int m_createsPending = 0; // recorded creations heard, read on the next frame
    ViewState m_state = ViewState::Presenter;
};

} // namespace polls
