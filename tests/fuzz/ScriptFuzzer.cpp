// Throws bytes at the command-script reader: whatever it is given, it reads
// a script or says why not, and what it reads has a number for every time.

#include "features/recording/RecordingScriptReader.h"

#include <QLoggingCategory>

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Commands without a time are skipped with a warning, by the thousand here.
    QLoggingCategory::setFilterRules(QStringLiteral("velmora.recording.*.warning=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto reading = recording::RecordingScriptReader::read(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!reading.ok) {
        if (reading.error.isEmpty() || !reading.commands.empty())
            std::abort(); // a refusal says why and keeps nothing
        return 0;
    }
    for (const auto &command : reading.commands)
        if (!command || !std::isfinite(command->commandTime))
            std::abort();
    return 0;
}
