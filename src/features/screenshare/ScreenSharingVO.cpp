/*
 * Turns a stored start record into plain fields, telling an absent key apart from a value of 0.
 * Every field is overwritten, so neither defaults nor an earlier record show through: without
 * "Version" the version becomes NaN, not 2.
 */
#include "ScreenSharingVO.h"

#include <limits>

namespace screenshare {

namespace {

double numberOf(const amf::Value &value)
{
    return value.isUndefined() ? std::numeric_limits<double>::quiet_NaN() : value.toNumber();
}

QString textOf(const amf::Value &value) { return value.isMissing() ? QString() : value.toString(); }

} // namespace

void ScreenSharingVO::loadFromRecordingCommandArguments(const amf::Value &record)
{
    recordingPlaybackVersion = numberOf(record[u"Version"]);
    screenSharingSessionsConducted = numberOf(record[u"ScreenSharingSessionsConducted"]);
    fileType = textOf(record[u"FileType"]);
    userName = textOf(record[u"UserName"]);
    width = numberOf(record[u"Width"]);
    height = numberOf(record[u"Height"]);
    isPresenterStart = record[u"screenSharingArguments"].toBool();
}

} // namespace screenshare
