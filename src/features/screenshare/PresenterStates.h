#pragma once

// The view states of both presenter displays, and the line each shows.

#include <QObject>
#include <QString>

namespace screenshare {

namespace PresenterStates {
Q_NAMESPACE

enum class State {
    NOT_SHARING,
    NO_COMPONENT,
    INITIALIZING,
    SHARING,
    STARTING_SHARING,
    SHARING_REMOTE_CONTROL,
    COULD_NOT_START,
    OVER_CAPACITY,
};
Q_ENUM_NS(State)

// The status line of a state; SHARING shows none.
QString statusLine(State state);
QString name(State state);

} // namespace PresenterStates

// What the share-options dialog hands the presenter displays.
struct ScreenSharingCaptureSettingsVO
{
    double monitor = 0;
    QString applicationName;
    double quality = 4;
    double fps = 10;
    double maxBytesPerSecond = 0;
};

} // namespace screenshare
