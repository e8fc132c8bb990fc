/*
 * Replaces the extradata of a codec context and turns FFmpeg error codes into text.
 */
#include "platform/media/Ffmpeg.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <cstring>

namespace media::ff {

bool setExtradata(AVCodecContext *context, const char *bytes, qsizetype size)
{
    av_freep(&context->extradata);
    // The size is cleared together with the pointer, so empty input or a failed allocation leaves
    // the context with no extradata at all.
    context->extradata_size = 0;
    if (size <= 0)
        return true;
    auto *data = static_cast<uint8_t *>(av_mallocz(size_t(size) + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!data)
        return false;
    std::memcpy(data, bytes, size_t(size));
    context->extradata = data;
    context->extradata_size = int(size);
    return true;
}

QString errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

} // namespace media::ff
