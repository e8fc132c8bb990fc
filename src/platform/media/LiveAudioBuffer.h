#pragma once

// The sound waiting for the output device, bounded in time: when more than
// the bound arrives (a burst after the network stalled), the oldest sound is
// dropped, so what is heard stays live instead of drifting behind the meeting.
// When it runs dry it gives silence, so the device keeps running and the next
// sound starts without delay.

#include <QAudioFormat>
#include <QIODevice>

namespace media {

class LiveAudioBuffer : public QIODevice
{
    Q_OBJECT

public:
    LiveAudioBuffer(const QAudioFormat &format, int maxBacklogMs, QObject *parent = nullptr);

    void append(const QByteArray &pcm);
    void clear();
    qint64 backlogMs() const;

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QAudioFormat m_format;
    qint64 m_maxBytes = 0;
    QByteArray m_pending;
    qsizetype m_readOffset = 0;  // bytes of m_pending already played
    qint64 m_droppedBytes = 0;
};

} // namespace media
