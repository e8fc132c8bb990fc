#pragma once

// Plays the sound of one live stream through the default output device.
// Decoding and the device run on a worker thread, so a busy interface never
// makes the sound stutter. The sound stays live: at most kMaxBacklogMs wait
// for the device, and what arrives beyond that (after a stall) is dropped.
// Without an output device it says so once in the log and plays nothing;
// everything else goes on as before.

#include <QObject>

#include <memory>
#include <vector>

namespace media {

class AudioPlayer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qreal volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(bool muted READ isMuted WRITE setMuted NOTIFY mutedChanged)

public:
    static constexpr int kMaxBacklogMs = 300;

    explicit AudioPlayer(QObject *parent = nullptr);
    ~AudioPlayer() override;

    // One audio message of the stream: its time in milliseconds and its tag body.
    void feed(qint64 ms, const QByteArray &payload);
    // Stops the sound and drops what waits; the next message starts it again.
    void stop();

    // Linear, from 0 to 1.
    qreal volume() const { return m_volume; }
    void setVolume(qreal volume);
    bool isMuted() const { return m_muted; }
    void setMuted(bool muted);

    // False when there is no output device to play on.
    bool hasOutput() const { return bool(m_worker); }

Q_SIGNALS:
    void volumeChanged();
    void mutedChanged();

private:
    class Worker;
    class Output;
    struct Job;
    void applyVolume();
    void hand(Job job);
    void handBatch();

    std::unique_ptr<Worker> m_worker;
    // What came in this turn of the event loop, handed to the worker as one batch.
    std::vector<Job> m_batch;
    bool m_handing = false;
    qreal m_volume = 1.0;
    bool m_muted = false;
};

} // namespace media
