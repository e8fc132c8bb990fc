/*
 * Decodes the audio tags of one stream into interleaved PCM in the output's format. decode() is
 * the way in: it stores AAC configurations, calls open() when no decoder has been tried yet or a
 * tag's key differs from m_key, then sends the tag's bytes to libavcodec and passes each frame
 * that comes out to resample(). A failed open() leaves m_context empty, and decode() then returns
 * nothing until the format or the AAC configuration changes or reset() is called. The resampler is
 * built later, from the first decoded frame, because only the frame tells what the decoder really
 * produces.
 */
#include "platform/media/AudioCodec.h"

#include "platform/media/Logging.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>

namespace media {

namespace {

AVCodecID decoderFor(const AudioTag &tag)
{
    switch (tag.soundFormat()) {
    // Byte order means nothing for single bytes, so 8-bit sound takes the same decoder in both PCM
    // cases; any other depth is read as 16-bit.
    case SoundFormat::PcmBigEndian:
        return tag.bitsPerSample == 8 ? AV_CODEC_ID_PCM_U8 : AV_CODEC_ID_PCM_S16BE;
    case SoundFormat::PcmLittleEndian:
        return tag.bitsPerSample == 8 ? AV_CODEC_ID_PCM_U8 : AV_CODEC_ID_PCM_S16LE;
    case SoundFormat::Mp3:
    case SoundFormat::Mp3At8k:
        return AV_CODEC_ID_MP3;
    case SoundFormat::Nellymoser16k:
    case SoundFormat::Nellymoser8k:
    case SoundFormat::Nellymoser:
        return AV_CODEC_ID_NELLYMOSER;
    case SoundFormat::G711ALaw:
        return AV_CODEC_ID_PCM_ALAW;
    case SoundFormat::G711MuLaw:
        return AV_CODEC_ID_PCM_MULAW;
    case SoundFormat::Aac:
        return AV_CODEC_ID_AAC;
    case SoundFormat::Speex:
        return AV_CODEC_ID_SPEEX;
    default:
        return AV_CODEC_ID_NONE;
    }
}

AVSampleFormat sampleFormatOf(QAudioFormat::SampleFormat format)
{
    switch (format) {
    case QAudioFormat::UInt8:
        return AV_SAMPLE_FMT_U8;
    case QAudioFormat::Int16:
        return AV_SAMPLE_FMT_S16;
    case QAudioFormat::Int32:
        return AV_SAMPLE_FMT_S32;
    case QAudioFormat::Float:
        return AV_SAMPLE_FMT_FLT;
    default:
        return AV_SAMPLE_FMT_NONE;
    }
}

// Logs the 1st to 3rd error in a row, then the 100th, 200th and so on, so a broken stream cannot
// flood the log. A decoded frame sets the count back to zero.
bool worthLogging(int errorsInRow) { return errorsInRow <= 3 || errorsInRow % 100 == 0; }

} // namespace

AudioCodec::AudioCodec(const QAudioFormat &output) : m_output(output) {}

// The layout is a plain C struct that may own an allocated channel map, so it has to be released
// by hand.
AudioCodec::~AudioCodec() { av_channel_layout_uninit(&m_inLayout); }

void AudioCodec::reset()
{
    // m_inRate, m_inFormat and m_inLayout may stay as they are, since an empty m_resampler alone
    // makes resample() build a new one. m_reportedUnknown is kept too, so an unknown format is
    // reported once per object, not once per reset.
    m_context.reset();
    m_resampler.reset();
    m_opened = false;
    m_key = {};
    m_aacConfig.clear();
    m_errorsInRow = 0;
}

bool AudioCodec::open(const AudioTag &tag)
{
    // Dropped first, so that every early return below leaves no decoder of the old format behind
    // for decode() to use.
    m_context.reset();
    m_resampler.reset();
    m_opened = true; // tried, whatever the outcome, until the format changes
    m_key = {tag.format, tag.sampleRate, tag.bitsPerSample, tag.channels};
    const AVCodec *codec = avcodec_find_decoder(decoderFor(tag));
    if (!codec) {
        if (!m_reportedUnknown.contains(tag.format)) {
            m_reportedUnknown.insert(tag.format);
            qCWarning(lcMedia) << "Cannot decode" << soundFormatName(tag.format) << "sound; it is not played";
        }
        return false;
    }
    if (tag.soundFormat() == SoundFormat::Aac && m_aacConfig.isEmpty())
        return false; // raw AAC cannot be decoded without its configuration
    // Held locally until avcodec_open2 succeeds, so m_context is either empty or an opened
    // decoder.
    ff::CodecContext context(avcodec_alloc_context3(codec));
    if (!context)
        return false;
    context->sample_rate = tag.sampleRate;
    av_channel_layout_default(&context->ch_layout, tag.channels);
    context->bits_per_coded_sample = tag.bitsPerSample;
    // The decoder reads its extradata while it opens, so the configuration must be in place before
    // avcodec_open2.
    if (tag.soundFormat() == SoundFormat::Aac &&
        !ff::setExtradata(context.get(), m_aacConfig.constData(), m_aacConfig.size()))
        return false;
    const int result = avcodec_open2(context.get(), codec, nullptr);
    if (result < 0) {
        qCWarning(lcMedia) << "Cannot open the" << soundFormatName(tag.format) << "decoder:" << ff::errorText(result);
        return false;
    }
    qCDebug(lcMedia) << "Decoding" << soundFormatName(tag.format) << "sound at" << tag.sampleRate << "Hz";
    m_context = std::move(context);
    m_errorsInRow = 0;
    return true;
}

QByteArray AudioCodec::decode(const AudioTag &tag)
{
    const bool aac = tag.soundFormat() == SoundFormat::Aac;
    // A configuration tag holds no sound. The same one sent again leaves the running decoder
    // alone; a changed one reopens it, which also recovers from AAC sound that came before its
    // configuration.
    if (aac && tag.isConfig) {
        const QByteArray config = tag.data().toByteArray();
        if (config != m_aacConfig || m_key.format != tag.format) {
            m_aacConfig = config;
            open(tag);
        }
        return {};
    }
    const Key key{tag.format, tag.sampleRate, tag.bitsPerSample, tag.channels};
    if (!m_opened || !(key == m_key)) {
        // Must run before open(), which overwrites m_key. Going from AAC to MP3 drops the
        // configuration, while AAC that only changes its sample rate keeps it for the new decoder.
        if (m_key.format != tag.format)
            m_aacConfig.clear();
        open(tag);
    }
    const QByteArrayView data = tag.data();
    if (!m_context || data.isEmpty())
        return {};
    // Decoders may read a little past the end of their input, so the bytes are copied into a
    // packet, which av_new_packet allocates with the padding this needs.
    if (av_new_packet(m_packet.get(), int(data.size())) < 0)
        return {};
    std::copy(data.begin(), data.end(), m_packet->data);
    const int sent = avcodec_send_packet(m_context.get(), m_packet.get());
    av_packet_unref(m_packet.get());
    if (sent < 0 && sent != AVERROR(EAGAIN)) {
        if (worthLogging(++m_errorsInRow))
            qCWarning(lcMedia) << "Skipped corrupt" << soundFormatName(tag.format) << "sound:" << ff::errorText(sent);
        return {};
    }
    QByteArray pcm;
    // One packet may yield no frame, one or several. EAGAIN is the normal end of the loop: the
    // decoder wants more input, so it is not counted as an error.
    for (;;) {
        const int received = avcodec_receive_frame(m_context.get(), m_frame.get());
        if (received < 0) {
            if (received != AVERROR(EAGAIN) && received != AVERROR_EOF && worthLogging(++m_errorsInRow))
                qCWarning(lcMedia) << "Skipped corrupt sound:" << ff::errorText(received);
            break;
        }
        m_errorsInRow = 0;
        pcm += resample(*m_frame);
        av_frame_unref(m_frame.get());
    }
    return pcm;
}

QByteArray AudioCodec::resample(const AVFrame &frame)
{
    const AVSampleFormat outFormat = sampleFormatOf(m_output.sampleFormat());
    if (outFormat == AV_SAMPLE_FMT_NONE || frame.nb_samples <= 0 || frame.sample_rate <= 0)
        return {};
    // The resampler is kept from frame to frame because a rate conversion holds back samples for
    // the next call; one built anew each time would lose them at every frame border. It is
    // replaced only when the frame's rate, sample format or layout changes.
    if (!m_resampler || frame.sample_rate != m_inRate || frame.format != m_inFormat ||
        av_channel_layout_compare(&frame.ch_layout, &m_inLayout) != 0) {
        AVChannelLayout outLayout{};
        av_channel_layout_default(&outLayout, m_output.channelCount());
        SwrContext *context = nullptr;
        const int result = swr_alloc_set_opts2(&context,
                                               &outLayout,
                                               outFormat,
                                               m_output.sampleRate(),
                                               const_cast<AVChannelLayout *>(&frame.ch_layout),
                                               AVSampleFormat(frame.format),
                                               frame.sample_rate,
                                               0,
                                               nullptr);
        av_channel_layout_uninit(&outLayout);
        ff::Resampler resampler(context);
        if (result < 0 || swr_init(resampler.get()) < 0) {
            qCWarning(lcMedia) << "Cannot convert sound of" << frame.sample_rate << "Hz for the output";
            m_resampler.reset();
            return {};
        }
        m_resampler = std::move(resampler);
        m_inRate = frame.sample_rate;
        m_inFormat = frame.format;
        av_channel_layout_uninit(&m_inLayout);
        av_channel_layout_copy(&m_inLayout, &frame.ch_layout);
    }
    // An upper bound in samples per channel, which includes what the resampler still holds from
    // earlier calls.
    const int capacity = swr_get_out_samples(m_resampler.get(), frame.nb_samples);
    if (capacity <= 0)
        return {};
    QByteArray pcm(qsizetype(capacity) * m_output.bytesPerFrame(), Qt::Uninitialized);
    // One pointer is enough because the output sample formats are interleaved; planar ones would
    // need a pointer per channel.
    auto *out = reinterpret_cast<uint8_t *>(pcm.data());
    const int converted = swr_convert(
        m_resampler.get(), &out, capacity, const_cast<const uint8_t **>(frame.extended_data), frame.nb_samples);
    if (converted <= 0)
        return {};
    // Cuts the unused tail. With 16-bit stereo output a frame is 4 bytes, so 480 converted samples
    // leave 1920 bytes.
    pcm.truncate(qsizetype(converted) * m_output.bytesPerFrame());
    return pcm;
}

} // namespace media
