#pragma once

// One recorded command of a meeting's command script: its time on the
// recording's timeline, the slot, event or marker it names, its argument as
// the script gives it and an edited cue point's label. The commands of one
// loaded script are shared, not copied, by everything that plays it.

#include "platform/amf/Value.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace recording {

struct RecordingCommand
{
    RecordingCommand(double time, std::optional<QString> name, amf::Value arguments, QString nameCustom)
        : commandTime(time), commandName(std::move(name)), commandArguments(std::move(arguments)),
          commandNameCustom(std::move(nameCustom))
    {}

    double commandTime = 0;             // seconds
    std::optional<QString> commandName; // none: kept in the list, never replayed
    amf::Value commandArguments;        // a text, a Boolean or a record
    QString commandNameCustom;          // "" when the command has no label
};

using RecordingScript = std::vector<std::shared_ptr<RecordingCommand>>;

} // namespace recording
