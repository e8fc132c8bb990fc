#pragma once

// Opens and closes the poll window without the participant's doing: for
// everybody when voting starts or results are shown, for attendees when the
// poll is closed, for everybody when the meeting is completed. In playback it
// keeps the replayed poll. It follows each fresh model after a reconnection.

#include "features/polls/PollContainer.h"
#include "features/polls/PollVO.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>

namespace controls {
class PopUpLayer;
}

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
    explicit PollManager(QObject *parent = nullptr, controls::PopUpLayer *layer = nullptr);
    ~PollManager() override;

    // The process's one manager, made at the first call and owned by the
    // application; each meeting screen sets it to its own pop-ups and model.
    static PollManager *getInstance();
    static PollManager *forScreen(controls::PopUpLayer *layer, session::PL_ModelLocator *model);
    // The process's manager when one has been made, else null.
    static PollManager *made();

    // Moves to the model that replaced the one it listened to.
    void attach(session::PL_ModelLocator *model);
    // Where the window opens: the meeting screen's pop-ups (the main ones while none is set).
    void setPopUpLayer(controls::PopUpLayer *layer);

    // Shared: a view goes on showing a replayed poll after the manager has dropped it.
    const std::shared_ptr<PollVO> &currentRecordedPoll() const { return m_recordedPoll; }
    // The window while it is on screen.
    PollContainer *popUpReference() const { return m_window.data(); }

    // Shows the model's window (a new one when it holds none) over the
    // screen's pop-ups, not modal.
    void displayPollPopup();
    void hidePollPopup();

Q_SIGNALS:
    void popUpReferenceChanged();

private:
    void pollStatus(double status);
    void recordedPollCreate(const session::BusEvent &event);
    controls::PopUpLayer *layer() const;

    QPointer<session::PL_ModelLocator> m_model;
    QPointer<PollContainer> m_window;
    QPointer<controls::PopUpLayer> m_layer;
    // The layer the window was opened on, which takes it away again.
    QPointer<controls::PopUpLayer> m_windowLayer;
    std::shared_ptr<PollVO> m_recordedPoll;
};

} // namespace polls
