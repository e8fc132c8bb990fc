#pragma once

// The sound waiting for the output device, bounded in time: when more than
// the bound arrives (a burst after the network stalled), the oldest sound is
// dropped, so what is heard stays live instead of drifting behind the meeting.

#include <QAudioFormat>
#include <QByteArray>

namespace media {

class LiveAudioBuffer
{
public:
    LiveAudioBuffer(const QAudioFormat &format, int maxBacklogMs);

    void append(const QByteArray &pcm);
    // Up to `maxBytes` of the oldest sound, in whole frames.
    QByteArray take(qint64 maxBytes);
    void clear() { m_pending.clear(); }
    qint64 pendingBytes() const { return m_pending.size(); }

private:
    QAudioFormat m_format;
    qint64 m_maxBytes = 0;
    QByteArray m_pending;
    bool m_dropping = false;
};

} // namespace media
