/*
 * Queues PCM bytes, trims the oldest when the bound is exceeded, and hands the rest out from the
 * front.
 */
#include "platform/media/LiveAudioBuffer.h"

#include "platform/media/Logging.h"

#include <algorithm>

namespace media {

LiveAudioBuffer::LiveAudioBuffer(const QAudioFormat &format, int maxBacklogMs)
    : m_format(format),
      m_maxBytes(std::max<qint64>(format.bytesForDuration(qint64(maxBacklogMs) * 1000), format.bytesPerFrame()))
{}

void LiveAudioBuffer::append(const QByteArray &pcm)
{
    m_pending += pcm;
    const qint64 excess = m_pending.size() - m_maxBytes;
    if (excess <= 0) {
        m_dropping = false;
        return;
    }
    const int frame = std::max(m_format.bytesPerFrame(), 1);
    // The excess is rounded up to whole frames so that the channels stay aligned: with 4-byte
    // frames, 5 bytes too many remove 8.
    m_pending.remove(0, std::min(qsizetype((excess + frame - 1) / frame * frame), m_pending.size()));
    // Logged once per run of overflows; an append that fits ends the run.
    if (!m_dropping)
        qCInfo(lcMedia) << "Sound arrived late; its backlog is dropped to stay live";
    m_dropping = true;
}

QByteArray LiveAudioBuffer::take(qint64 maxBytes)
{
    const int frame = std::max(m_format.bytesPerFrame(), 1);
    const qsizetype bytes = qsizetype(std::min<qint64>(maxBytes, m_pending.size()) / frame * frame);
    QByteArray taken = m_pending.first(bytes);
    m_pending.remove(0, bytes);
    return taken;
}

} // namespace media
