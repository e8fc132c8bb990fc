#pragma once

// Holds the shared-screen display and shows it while a share is on, in a
// live meeting as in playback. The display is made once and kept, so its
// subscriptions outlive each share.

#include "features/screenshare/ScreenShareDisplay.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace rtmp {
class Connection;
}

namespace screenshare {

class ViewerDisplay : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen-sharing panel")
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(screenshare::ScreenShareDisplay *screenShareDisplay READ screenShareDisplay CONSTANT)

public:
    enum class State { ScreenSharingOff, ScreenSharingOn };
    Q_ENUM(State)

    explicit ViewerDisplay(QObject *parent = nullptr, rtmp::Connection *connection = nullptr);
    ~ViewerDisplay() override;

    void startViewer();
    void stopViewer();

    State state() const { return m_state; }
    ScreenShareDisplay *screenShareDisplay() const { return m_screenShareDisplay; }

Q_SIGNALS:
    void stateChanged();

private:
    void setState(State state);

    ScreenShareDisplay *m_screenShareDisplay; // a child
    State m_state = State::ScreenSharingOff;
};

} // namespace screenshare
