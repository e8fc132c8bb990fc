#pragma once

// The vocabulary every screen-sharing piece shares: the stored start record
// that viewers and recordings read, the zoom modes of the shared-screen
// display and the capture applet's system-test codes.

#include "platform/amf/Value.h"

#include <QString>

namespace screenshare {

struct ScreenSharingVO
{
    double recordingPlaybackVersion = 2;
    double screenSharingSessionsConducted = 0;
    QString fileType;
    QString userName;
    double width = 0;
    double height = 0;
    bool isPresenterStart = false;

    // Copies the record's keys into the fields. A missing number key leaves
    // that field without a value (NaN), a missing text key leaves it empty.
    void loadFromRecordingCommandArguments(const amf::Value &record);
};

namespace ScreenSharingZoomDisplayTypes {
inline constexpr int FIT_TO_SCREEN = 1;
inline constexpr int ACTUAL_SIZE = 2;
} // namespace ScreenSharingZoomDisplayTypes

namespace JavaStatus {
inline constexpr QStringView NOT_TESTED = u"nottested";
inline constexpr QStringView NOT_FOUND = u"notfound";
inline constexpr QStringView OUT_OF_DATE = u"outofdate";
inline constexpr QStringView NOT_ALLOWED = u"notallowed";
inline constexpr QStringView PASS = u"pass";
} // namespace JavaStatus

} // namespace screenshare
