/*
 * Builds webcam tracks in two passes: the first collects the seats, the second walks the whole
 * script again for each seat. A seat's starts and stops are paired through one pointer to the open
 * start, with a gap added up to the start and a stream added at the stop. Clip start and buffer
 * are set at construction, before any stream is added.
 */
#include "features/recording/tracks/factories/TrackFactoryVersion2.h"

#include "features/recording/tracks/factories/TrackTime.h"
#include "platform/amf/Value.h"
#include "platform/composition/CompositeElement.h"
#include "platform/composition/StreamElement.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace recording {

namespace {

bool is(const RecordingCommand &command, QStringView name) { return command.commandName == name; }

} // namespace

TrackFactoryVersion2::TrackFactoryVersion2()
{
    m_audioChatStartTime = isCDN() ? 1.5 : 0;
    m_vidConfStartTime = isCDN() ? 0.01 : 0;
    // Zero is a value told to the streams, unlike the empty optional, which tells them nothing.
    m_bufferTimeMs = 0;
}

void TrackFactoryVersion2::createVidConfSerialAndParallelElements(const RecordingScript &commands)
{
    QStringList seats;
    for (const auto &command : commands) {
        const QString seat = textOf(command->commandArguments[u"seat"]);
        // Sound alone earns a seat no track, and a missing "v" does not count as true.
        if (is(*command, u"startRecordingStream") && isTrue(command->commandArguments[u"v"]) && !seats.contains(seat))
            seats.append(seat);
    }
    for (const QString &seat : seats) {
        TrackBuilder builder;
        const RecordingCommand *open = nullptr;
        // Needs an open start, and clears it so that one start gives one segment. Seat 3 with
        // count "007" ends the path in "/3.7".
        const auto addSegment = [&](const amf::Value &prefix, double until) {
            const QString path =
                textOf(prefix) + sessionFolder() + u"/"_s + seat + u"."_s + countOf(open->commandArguments[u"count"]);
            addStream(builder, path, m_vidConfStartTime, 2, until - open->commandTime);
            open = nullptr;
        };
        for (const auto &command : commands) {
            const amf::Value &record = command->commandArguments;
            if (textOf(record[u"seat"]) != seat)
                continue;
            if (is(*command, u"startRecordingStream")) {
                open = command.get(); // a start still open gets no stream
                addGap(builder, command->commandTime);
            } else if (is(*command, u"stopRecordingStream")) {
                if (!open) {
                    logNoStart(*command);
                    continue;
                }
                // The segment ends at its start plus the length the stop records.
                const double duration = amf::stringToNumber(textOf(record[u"duration"]));
                // The stop's own time is not used: a start at 10 with a duration of 5 ends at 15,
                // even if the stop came at 17. A duration that is not finite gives length 0.
                addSegment(record[u"publishCodecPrefix"], open->commandTime + (std::isfinite(duration) ? duration : 0));
            }
        }
        // No stop means no recorded length, so the recording's end closes the segment and the
        // start supplies the prefix.
        if (open)
            addSegment(open->commandArguments[u"publishCodecPrefix"], recordingEnd());
        addTrack(builder, seat, QSizeF(320, 240), true);
    }
}

} // namespace recording
