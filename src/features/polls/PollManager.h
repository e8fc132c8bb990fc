#pragma once

// Opens and closes the poll window without the participant's doing: for
// everybody when voting starts or results are shown, for attendees when the
// poll is closed, for everybody when the meeting is completed. In playback it
// keeps the replayed poll. It follows each fresh model after a reconnection.

#include "features/polls/PollVO.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>

namespace session {
class BusEvent;
class PL_ModelLocator;
} // namespace session

namespace polls {

class PollContainer;

class PollManager : public QObject
{
    Q_OBJECT

public:
    static constexpr QStringView SKIN = u"qrc:/Velmora/Polls/PollContainerSkin.qml";

    // Listens on the current model's bus and applies its poll status.
    explicit PollManager(QObject *parent = nullptr);
    ~PollManager() override;

    // Moves to the model that replaced the one it listened to.
    void attach(session::PL_ModelLocator *model);

    // Shared: a view goes on showing a replayed poll after the manager has dropped it.
    const std::shared_ptr<PollVO> &currentRecordedPoll() const { return m_recordedPoll; }
    // The window while it is on screen.
    PollContainer *popUpReference() const { return m_window.data(); }

    // Shows the window over the main pop-up layer, not modal.
    void displayPollPopup();
    void hidePollPopup();

Q_SIGNALS:
    void popUpReferenceChanged();

private:
    void pollStatus(double status);
    void recordedPollCreate(const session::BusEvent &event);

    QPointer<session::PL_ModelLocator> m_model;
    QPointer<PollContainer> m_window;
    std::shared_ptr<PollVO> m_recordedPoll;
};

} // namespace polls
