/*
 * Reads a screen-sharing start record from an AMF value into plain fields and builds from them the
 * name of the share's stream. The session id in that name comes from the current model, not from
 * the record.
 */
#include "session/ScreenSharingVO.h"

#include "session/PL_ModelLocator.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace session {

namespace {

// Undefined becomes NaN; null still goes through toNumber.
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

QString determineStreamNameFromScreenSharingVO(const ScreenSharingVO &record)
{
    const double version = record.recordingPlaybackVersion;
    // NaN equals neither number, so a record without a version gets an empty name.
    if (version != 2 && version != 3)
        return {};
    const QString base = u"Sharing"_s + PL_ModelLocator::getInstance()->rootVariableVO()->presentationSessionId();
    const double n = record.screenSharingSessionsConducted;
    // A whole count prints without a fraction: session "812", count 3 and type "mp4" give
    // "mp4:Sharing812_3.mp4", another type "Sharing812_3".
    const QString ordinal = std::isfinite(n) ? QString::number(n, 'g', 17) : u"NaN"_s;
    if (record.fileType == u"mp4")
        return u"mp4:"_s + base + u"_"_s + ordinal + u".mp4"_s;
    return base + u"_"_s + ordinal;
}

} // namespace session
