#pragma once

// The part of the stage that shows what is shared: a screen, the web video or
// slides, one at a time, screen before video before slides. It is the only
// writer of the model's contentIsBeingShared and announces every change of it
// on the bus as "onContentChange".

#include <QMetaEnum>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace session {
class BusEvent;
}

namespace meeting {

class ContentSharing : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by the stage")
    Q_PROPERTY(State state READ state NOTIFY stateChanged)

public:
    enum class State { NothingOn, ScreenSharingOn, YouTubeOn, FlexPaperOn };
    Q_ENUM(State)

    // `fadeBackground` takes the meeting screen's background out of sight (true) or back.
    explicit ContentSharing(std::function<void(bool)> fadeBackground, QObject *parent = nullptr);

    State state() const { return m_state; }

    // Subscribes on the current bus; in a live meeting evaluates once more.
    void creationComplete();
    // Re-reads the sharing slots, updates the model and announces a change.
    void checkLayout(const session::BusEvent *event = nullptr);

    static State stateFor(bool screen, bool video, bool slides);

Q_SIGNALS:
    void stateChanged();

private:
    void reannounce();
    void setState(State next);

    std::function<void(bool)> m_fadeBackground;
    bool m_showScreenSharing = false;
    bool m_showYouTube = false;
    bool m_showDocument = false;
    State m_state = State::NothingOn;
};

} // namespace meeting
