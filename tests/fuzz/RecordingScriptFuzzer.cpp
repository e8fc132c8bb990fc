// Throws bytes at the command script reader, and the text after the first
// byte at its unescaping. A script read must honour the reader's own limits.

#include "features/recording/RecordingScriptReader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const recording::ScriptReading reading = recording::RecordingScriptReader::read(bytes);
    if (reading.ok && qsizetype(reading.commands.size()) > recording::RecordingScriptReader::kMaxCommands)
        std::abort();
    if (!reading.ok && reading.error.isEmpty() && !reading.otherRoot)
        std::abort(); // a refusal always says why
    recording::RecordingScriptReader::unescape(QString::fromUtf8(bytes));
    return 0;
}
