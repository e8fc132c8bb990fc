#pragma once

// A command script read into the recording's commands, which everything that
// plays it then shares. The reading and its limits are the platform's
// (platform/amf/CommandScript.h).

#include "features/recording/RecordingCommand.h"

#include "platform/amf/CommandScript.h"

#include <QByteArray>
#include <QString>

namespace recording {

struct ScriptReading
{
    RecordingScript commands;
    bool ok = false;
    bool otherRoot = false; // a readable document that is no command script
    QString error;          // why, when not ok
    int skipped = 0;        // commands left out for a time that is no number
};

class RecordingScriptReader
{
public:
    static constexpr qsizetype kMaxCommands = amf::script::kMaxCommands;

    static QString unescape(QStringView text);
    static ScriptReading read(const QByteArray &document);
};

} // namespace recording
