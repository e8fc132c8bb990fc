/*
 * Decides by name and version which recorded commands feed media tracks, and holds the
 * process-wide list of those last built. The versions share most names and differ in the pair that
 * starts and stops a webcam stream.
 */
#include "features/recording/tracks/TrackCommands.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace recording {

namespace {

const QSet<QString> &commonTrackCommands()
{
    static const QSet<QString> names{
        u"client_PLScreenShare_Start"_s,
        u"client_PLScreenShare_Stop"_s,
        u"FCAVPresence.SOVideoPlaying"_s,
        u"FCAVPresence.SOAudioPlaying"_s,
        u"startPremiereCallRecording"_s,
        u"resumePremiereCallRecording"_s,
        u"stopPremiereCallRecording"_s,
        u"onConfCallAudio"_s,
        u"startRecording"_s,
        u"endRecording"_s,
        u"editedBeginningPoint"_s,
        u"editedEndPoint"_s,
    };
    return names;
}

} // namespace

bool isTrackCommand(const RecordingCommand &command, double version)
{
    // The version is compared exactly, so 1.5 or NaN matches nothing, and neither does a command
    // without a name.
    if (!command.commandName || (version != 1 && version != 2))
        return false;
    const QString &name = *command.commandName;
    if (commonTrackCommands().contains(name))
        return true;
    if (version == 1)
        return name == u"vidConfStartPublish" || name == u"vidConfStopPublish";
    return name == u"startRecordingStream" || name == u"stopRecordingStream";
}

RecordingScript &trackItemsArray()
{
    // Callers get a reference to this one list and assign through it.
    static RecordingScript items;
    return items;
}

} // namespace recording
