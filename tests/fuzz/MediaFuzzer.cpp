// Throws bytes at the tag parsers and, through them, at every decoder: the
// first byte picks audio or video, the rest is one tag body or several.

#include "platform/media/AudioCodec.h"
#include "platform/media/FlvTag.h"
#include "platform/media/PictureConverter.h"
#include "platform/media/VideoCodec.h"

#include <QLoggingCategory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("velmora.media=false"));
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)quiet;
    if (size < 2)
        return 0;
    const bool audio = data[0] & 1;
    // Bodies are separated by the byte 0xfe, so that one input can change codec mid-stream.
    const QByteArray input(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QList<QByteArray> bodies = input.split('\xfe');
    if (audio) {
        QAudioFormat output;
        output.setSampleRate(48000);
        output.setChannelCount(2);
        output.setSampleFormat(QAudioFormat::Int16);
        media::AudioCodec codec(output);
        for (const QByteArray &body : bodies)
            if (const auto tag = media::parseAudioTag(body))
                codec.decode(*tag);
    } else {
        media::VideoCodec codec;
        media::PictureConverter converter;
        for (const QByteArray &body : bodies)
            if (const auto tag = media::parseVideoTag(body))
                codec.decode(*tag, [&](const AVFrame &picture) { converter.convert(picture); });
    }
    return 0;
}
