/*
 * Pairs a fixed list of event names with two static functions that record them. A component passes
 * one of the constants to KissMetrics, with a key and value when the name alone does not say
 * enough. Neither type is tied to the other: the functions take any text, so using the constants
 * is what keeps the names uniform.
 */
#pragma once

// Analytics: the names of the events that components record at their points of
// use. Nothing is sent anywhere; a recorded event is only a debug log line, so
// the names stay as data for the day a recorder is wanted.

#include <QString>
#include <QStringView>

namespace session {

// The texts, not the constants' names, appear in the log, and the two can differ: CLICKED_LOCK
// reads "Meeting - Locked room". Search a log by the text. The views point at string literals, so
// they stay valid for the whole run.
struct KissMetricsEvents
{
    static constexpr QStringView COULD_NOT_CONNECT_TO_MEETING = u"Meeting - Could not connect";
    static constexpr QStringView DISCONNECTED_FROM_MEETING = u"Meeting - Disconnected";
    static constexpr QStringView CLICKED_RECORD = u"Meeting - Record";
    static constexpr QStringView CLICKED_CAM = u"Meeting - Cam";
    static constexpr QStringView CLICKED_TALK = u"Meeting - Talk";
    static constexpr QStringView CLICKED_INVITE_OTHERS = u"Meeting - Invite others";
    static constexpr QStringView CLICKED_HELP = u"Meeting - Help";
    static constexpr QStringView CLICKED_SHARE_VIDEO = u"Meeting - Share Video";
    static constexpr QStringView CLICKED_SHARE_PRESENTATION = u"Meeting - Share Presentation";
    static constexpr QStringView CLICKED_SCREEN_SHARING = u"Meeting - Screen Sharing";
    static constexpr QStringView CLICKED_POLLS = u"Meeting - Clicked polls";
    static constexpr QStringView CLICKED_MOOD = u"Meeting - Clicked mood";
    // The muting modes have one name each, so the chosen mode needs no property.
    static constexpr QStringView MUTING_UNMUTED = u"Meeting - Muting Unmuted";
    static constexpr QStringView MUTING_QA = u"Meeting - Muting QA";
    static constexpr QStringView MUTING_PRESENTATION = u"Meeting - Muting Presentation";
    static constexpr QStringView CLICKED_LOCK = u"Meeting - Locked room";
    // On and off are separate names here and for presenter privacy, because an event by itself
    // carries no state.
    static constexpr QStringView CHIMES_ENABLED = u"Meeting - Chimes Enabled";
    static constexpr QStringView CHIMES_DISABLED = u"Meeting - Chimes Disabled";
    static constexpr QStringView PRESENTER_PRIVACY_ENABLED = u"Meeting - Presenter Privacy Enabled";
    static constexpr QStringView PRESENTER_PRIVACY_DISABLED = u"Meeting - Presenter Privacy Disabled";
    static constexpr QStringView SCREEN_SHARING_CONNECTED = u"Meeting - Screen sharing was connected";
    static constexpr QStringView SCREEN_SHARING_DISCONNECTED = u"Meeting - Screen sharing was disconnected";
    // The reasons why screen sharing could not start are separate events, so they can be counted
    // by name.
    static constexpr QStringView SCREEN_SHARING_COULDNT_START_FIREWALL =
        u"Meeting - Screen sharing couldn't start - firewall";
    static constexpr QStringView SCREEN_SHARING_JAVA_NOT_FOUND = u"Meeting - Java not installed";
    static constexpr QStringView SCREEN_SHARING_JAVA_OUT_OF_DATE = u"Meeting - Java is out of date";
    static constexpr QStringView SCREEN_SHARING_JAVA_NOT_ALLOWED = u"Meeting - Java not allowed";
    // A request, its success and its kinds of failure have their own names, which lets an attempt
    // be followed through the log.
    static constexpr QStringView SLIDES_OPEN_REQUESTED = u"Meeting - Slides - Open Requested";
    static constexpr QStringView SLIDES_OPEN_ERROR = u"Meeting - Slides - Open Error";
    static constexpr QStringView SLIDES_UPLOAD_REQUESTED = u"Meeting - Slides - Upload Requested";
    static constexpr QStringView SLIDES_UPLOAD_COMPLETE = u"Meeting - Slides - Upload Complete";
    static constexpr QStringView SLIDES_BAD_FILE_TYPE = u"Meeting - Slides - Bad File Type";
    static constexpr QStringView SLIDES_BAD_CHARACTER = u"Meeting - Slides - Bad Character";
    static constexpr QStringView SLIDES_GENERIC_ERROR = u"Meeting - Slides - Generic Error";
    static constexpr QStringView SLIDES_UPLOAD_IO_ERROR = u"Meeting - Slides - IO Error";
};

class KissMetrics
{
public:
    // Holds no data, so there is nothing to create.
    KissMetrics() = delete;

    static void recordEvent(QStringView name);
    // The keys in use are "Error", "FileType" and "FileName".
    static void recordEventWithProperty(QStringView name, QStringView key, QStringView value);
};

} // namespace session
