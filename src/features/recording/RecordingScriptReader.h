#pragma once

// Reads a command script, the XML document "recordedCommands", into its
// commands in document order. Arguments come back as the script's texts,
// Booleans ("true" or "false" in any case) and records; numbers stay texts.
// A document that is cut off, declares entities, nests too deeply or holds
// too many commands is refused with the reason; a command whose time is no
// number is logged and left out, so that it holds up none after it.

#include "features/recording/RecordingCommand.h"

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
    static constexpr int kMaxDepth = 32;
    static constexpr qsizetype kMaxCommands = 2'000'000;

    static QString unescape(QStringView text);
    static ScriptReading read(const QByteArray &document);
};

} // namespace recording
