#pragma once

// Readers of the screen-sharing slots of the main shared object. The server
// writes them all; each reader looks at the slot when it is asked.

#include <QString>

namespace screenshare {

namespace ScreenSharingParameters {
QString isScreenShareOn();
double Width();
double Height();
QString RecordingPlaybackVersion();
QString FileType();
double SessionsConducted();
QString UserName();
} // namespace ScreenSharingParameters

} // namespace screenshare
