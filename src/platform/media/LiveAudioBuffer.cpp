#include "platform/media/LiveAudioBuffer.h"

#include "platform/media/Logging.h"

#include <algorithm>
#include <cstring>

namespace media {

LiveAudioBuffer::LiveAudioBuffer(const QAudioFormat &format, int maxBacklogMs, QObject *parent)
    : QIODevice(parent), m_format(format),
      m_maxBytes(std::max<qint64>(format.bytesForDuration(qint64(maxBacklogMs) * 1000), format.bytesPerFrame()))
{
    open(QIODevice::ReadOnly);
}

void LiveAudioBuffer::append(const QByteArray &pcm)
{
    if (pcm.isEmpty())
        return;
    if (m_readOffset > 0) {
        m_pending.remove(0, m_readOffset);
        m_readOffset = 0;
    }
    m_pending += pcm;
    const qint64 excess = m_pending.size() - m_maxBytes;
    if (excess > 0) {
        const int frame = std::max(m_format.bytesPerFrame(), 1);
        const qsizetype drop = qsizetype((excess + frame - 1) / frame * frame);
        m_pending.remove(0, std::min(drop, m_pending.size()));
        if (m_droppedBytes == 0)
            qCInfo(lcMedia) << "Sound arrived late; its backlog is dropped to stay live";
        m_droppedBytes += drop;
    } else {
        m_droppedBytes = 0;
    }
    Q_EMIT readyRead();
}

void LiveAudioBuffer::clear()
{
    m_pending.clear();
    m_readOffset = 0;
}

qint64 LiveAudioBuffer::backlogMs() const
{
    return m_format.durationForBytes(qint32(m_pending.size() - m_readOffset)) / 1000;
}

qint64 LiveAudioBuffer::bytesAvailable() const { return m_pending.size() - m_readOffset + QIODevice::bytesAvailable(); }

qint64 LiveAudioBuffer::readData(char *data, qint64 maxSize)
{
    const int frame = std::max(m_format.bytesPerFrame(), 1);
    maxSize = maxSize / frame * frame;
    const qint64 available = m_pending.size() - m_readOffset;
    const qint64 taken = std::min(available, maxSize);
    std::memcpy(data, m_pending.constData() + m_readOffset, size_t(taken));
    m_readOffset += qsizetype(taken);
    if (m_readOffset == m_pending.size())
        clear();
    // Unsigned 8-bit silence is the middle value; every other format's is zero.
    const char silence = m_format.sampleFormat() == QAudioFormat::UInt8 ? char(0x80) : char(0);
    std::memset(data + taken, silence, size_t(maxSize - taken));
    return maxSize;
}

} // namespace media
