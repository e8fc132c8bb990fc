// Throws text at the launch string reader. Whatever screen name it reads must
// come back from the launch string the record writes of itself.

#include "session/PL_RootVariableVO.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    session::PL_RootVariableVO first;
    first.InitializeMeetingParameters(text);
    if (first.screenName().isNull())
        return 0;
    session::PL_RootVariableVO second;
    second.InitializeMeetingParameters(first.serializeStartupRootVariables());
    if (second.screenName() != first.screenName())
        std::abort();
    return 0;
}
