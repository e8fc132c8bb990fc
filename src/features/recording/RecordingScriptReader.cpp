/*
 * Converts the platform reader's result into the recording's own types, moving names, arguments
 * and labels across and wrapping each command in a shared pointer, so later lists can hold the
 * same command without copying it.
 */
#include "RecordingScriptReader.h"

#include "platform/amf/PercentEscape.h"
#include "session/MeetingEventTypes.h"

namespace recording {

QString RecordingScriptReader::unescape(QStringView text) { return amf::percentUnescape(text); }

ScriptReading RecordingScriptReader::read(const QByteArray &document)
{
    // The meeting's links are the one list of records a meeting records.
    amf::script::Reading reading =
        amf::script::read(document, {session::MeetingEventTypes::MEETING_LINKS_STRING.toString()});
    // Filled by position, so this must follow the field order of ScriptReading.
    ScriptReading out{{}, reading.ok, reading.otherRoot, std::move(reading.error), reading.skipped};
    out.commands.reserve(reading.commands.size());
    for (amf::script::Command &c : reading.commands)
        out.commands.push_back(
            std::make_shared<RecordingCommand>(c.time, std::move(c.name), std::move(c.arguments), std::move(c.label)));
    return out;
}

} // namespace recording
