/*
 * Answers questions about the current share by looking up one slot of the main shared object each
 * time. Nothing is cached, so two calls in a row may differ. The lookups go through slot(), which
 * gives a default value when there is no shared object.
 */
#include "ScreenSharingParameters.h"

#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"
#include "session/ServerCalls.h"

#include <cmath>

namespace screenshare::ScreenSharingParameters {

namespace {

amf::Value slot(QStringView name)
{
    auto *slots = qobject_cast<session::SharedSlots *>(session::PL_ModelLocator::getInstance()->plMainSharedObject());
    return slots ? slots->getProperty(name) : amf::Value();
}

double sizeOf(QStringView key)
{
    // The size slot holds an object with both measures. If it holds anything else, or the number
    // is NaN or infinite, the answer is 0.
    const amf::Value size = slot(session::MeetingEvent::SCREEN_SHARING_SIZE);
    if (!size.isContainer())
        return 0;
    const double value = size[key].toNumber();
    return std::isfinite(value) ? value : 0;
}

} // namespace

QString isScreenShareOn()
{
    // The answer is text: compare it with "true", since "false" is not an empty string either.
    return slot(session::MeetingEvent::SCREEN_SHARING_ON).toBool() ? QStringLiteral("true") : QStringLiteral("false");
}

double Width() { return sizeOf(u"width"); }

double Height() { return sizeOf(u"height"); }

QString RecordingPlaybackVersion()
{
    return slot(session::MeetingEvent::SCREEN_SHARING_RECORDING_PLAYBACK_VERSION).toString();
}

QString FileType() { return slot(session::MeetingEvent::SCREEN_SHARING_FILE_TYPE).toString(); }

double SessionsConducted() { return slot(session::MeetingEvent::SCREEN_SHARING_SESSIONS_CONDUCTED).toNumber(); }

QString UserName() { return slot(session::MeetingEvent::SCREEN_SHARING_USERNAME).toString(); }

} // namespace screenshare::ScreenSharingParameters
