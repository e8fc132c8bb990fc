#include "platform/media/AudioPlayer.h"

#include "platform/media/AudioCodec.h"
#include "platform/media/BoundedQueue.h"
#include "platform/media/LiveAudioBuffer.h"
#include "platform/media/Logging.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>

namespace media {

namespace {

// Enough for seconds of the shortest tags; beyond that the worker is stuck and
// the oldest of them are stale anyway.
constexpr std::size_t kPendingTags = 400;
// What the device itself holds ahead of playing; small, so that dropping the
// backlog really makes the sound live.
constexpr int kDeviceBufferMs = 80;
// How often the device is topped up: well within its buffer.
constexpr int kPumpIntervalMs = 10;

} // namespace

struct AudioPlayer::Job
{
    enum Kind { Tag, Stop } kind = Tag;
    qint64 ms = 0;
    QByteArray payload;
};

// Lives on the worker thread: the decoder, the live buffer and the device.
class AudioPlayer::Output : public QObject
{
public:
    Output(const QAudioDevice &device, BoundedQueue<Job> &jobs, std::atomic<bool> &woken)
        : m_device(device), m_format(outputFormat(device)), m_jobs(jobs), m_woken(woken)
    {}

    void drain()
    {
        m_woken.store(false);
        for (Job &job : m_jobs.takeAll()) {
            if (job.kind == Job::Stop) {
                stopDevice();
                continue;
            }
            decode(job.payload);
        }
        // Only once the whole batch is in the live buffer: after a stall the batch is the
        // held-back burst, and its stale head must be dropped there, not handed to the device.
        pump();
    }

    void setVolume(qreal volume)
    {
        m_volume = volume;
        if (m_sink)
            m_sink->setVolume(volume);
    }

private:
    // The device's own format, with 16-bit samples where it takes them.
    static QAudioFormat outputFormat(const QAudioDevice &device)
    {
        QAudioFormat format = device.preferredFormat();
        QAudioFormat int16 = format;
        int16.setSampleFormat(QAudioFormat::Int16);
        return device.isFormatSupported(int16) ? int16 : format;
    }

    void decode(const QByteArray &payload)
    {
        if (m_failed)
            return;
        QString error;
        const std::optional<AudioTag> tag = parseAudioTag(payload, &error);
        if (!tag) {
            if (++m_malformed <= 3)
                qCWarning(lcMedia) << "Skipped an audio message:" << error;
            return;
        }
        const QByteArray pcm = m_codec.decode(*tag);
        if (pcm.isEmpty())
            return;
        if (!m_sink && !startDevice())
            return;
        m_buffer->append(pcm);
    }

    // Hands the device what it has room for. Pushed rather than pulled, so that the
    // device holds only its own small buffer and never reads ahead into silence.
    void pump()
    {
        if (!m_sink || !m_io)
            return;
        const qint64 room = m_sink->bytesFree();
        if (room <= 0 || m_buffer->pendingBytes() == 0)
            return;
        const QByteArray pcm = m_buffer->take(room);
        m_io->write(pcm);
    }

    bool startDevice()
    {
        m_buffer = std::make_unique<LiveAudioBuffer>(m_format, kMaxBacklogMs);
        m_sink = std::make_unique<QAudioSink>(m_device, m_format);
        m_sink->setBufferSize(m_format.bytesForDuration(kDeviceBufferMs * 1000));
        m_sink->setVolume(m_volume);
        m_io = m_sink->start();
        if (!m_io || m_sink->error() != QAudio::NoError) {
            qCWarning(lcMedia) << "Cannot play sound on" << m_device.description() << "- error" << m_sink->error()
                               << "; the meeting goes on without it";
            stopDevice();
            m_failed = true; // said once; the meeting goes on without sound
            return false;
        }
        m_pump = std::make_unique<QTimer>();
        m_pump->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_pump.get(), &QTimer::timeout, this, [this] { pump(); });
        m_pump->start(kPumpIntervalMs);
        QObject::connect(m_sink.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            if (state == QAudio::StoppedState && m_sink && m_sink->error() != QAudio::NoError) {
                qCWarning(lcMedia) << "The sound output stopped with error" << m_sink->error();
                m_failed = true;
            }
        });
        qCInfo(lcMedia) << "Playing sound on" << m_device.description() << "at" << m_format.sampleRate() << "Hz";
        return true;
    }

    void stopDevice()
    {
        m_pump.reset();
        if (m_sink)
            m_sink->stop();
        m_io = nullptr;
        m_sink.reset();
        m_buffer.reset();
        m_codec.reset();
        m_failed = false;
    }

    QAudioDevice m_device;
    QAudioFormat m_format;
    BoundedQueue<Job> &m_jobs;
    std::atomic<bool> &m_woken;
    AudioCodec m_codec{m_format};
    std::unique_ptr<LiveAudioBuffer> m_buffer;
    std::unique_ptr<QAudioSink> m_sink;
    QIODevice *m_io = nullptr; // the sink's, valid while it runs
    std::unique_ptr<QTimer> m_pump;
    qreal m_volume = 1.0;
    bool m_failed = false;
    int m_malformed = 0;
};

class AudioPlayer::Worker
{
public:
    explicit Worker(const QAudioDevice &device)
    {
        m_thread.setObjectName(QStringLiteral("audio player"));
        // Made here and moved, so that the device objects it makes later belong to the worker thread.
        auto output = std::make_unique<Output>(device, m_jobs, m_woken);
        output->moveToThread(&m_thread);
        m_output = output.release();
        // Destroyed on its own thread as the thread ends, with the device it opened.
        QObject::connect(&m_thread, &QThread::finished, m_output, &QObject::deleteLater);
        m_thread.start();
    }

    ~Worker()
    {
        m_jobs.close();
        m_thread.quit();
        m_thread.wait();
    }

    void push(std::vector<Job> jobs)
    {
        // When the worker falls behind, the oldest sound goes: it is the stale part.
        m_jobs.pushAllDroppingOldest(std::move(jobs));
        if (!m_woken.exchange(true))
            QMetaObject::invokeMethod(
                m_output, [output = m_output] { output->drain(); }, Qt::QueuedConnection);
    }

    void setVolume(qreal volume)
    {
        QMetaObject::invokeMethod(
            m_output, [output = m_output, volume] { output->setVolume(volume); }, Qt::QueuedConnection);
    }

private:
    BoundedQueue<Job> m_jobs{kPendingTags};
    std::atomic<bool> m_woken = false;
    QThread m_thread;
    Output *m_output = nullptr; // owned by m_thread through deleteLater
};

AudioPlayer::AudioPlayer(QObject *parent) : QObject(parent)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        qCWarning(lcMedia) << "No sound output device; the meeting's sound is not played";
        return;
    }
    m_worker = std::make_unique<Worker>(device);
}

AudioPlayer::~AudioPlayer() = default;

void AudioPlayer::feed(qint64 ms, const QByteArray &payload) { hand({Job::Tag, ms, payload}); }

void AudioPlayer::stop() { hand({Job::Stop, 0, {}}); }

void AudioPlayer::hand(Job job)
{
    if (!m_worker)
        return;
    m_batch.push_back(std::move(job));
    if (std::exchange(m_handing, true))
        return;
    QMetaObject::invokeMethod(this, &AudioPlayer::handBatch, Qt::QueuedConnection);
}

void AudioPlayer::handBatch()
{
    // Whatever arrives in one go, such as the burst after a network stall, reaches the
    // worker whole: were it woken half-way, the stale head of the burst would fit within
    // the backlog and be heard before the rest came to push it out.
    m_handing = false;
    m_worker->push(std::exchange(m_batch, {}));
}

void AudioPlayer::setVolume(qreal volume)
{
    volume = std::clamp(volume, 0.0, 1.0);
    if (volume == m_volume)
        return;
    m_volume = volume;
    applyVolume();
    Q_EMIT volumeChanged();
}

void AudioPlayer::setMuted(bool muted)
{
    if (muted == m_muted)
        return;
    m_muted = muted;
    applyVolume();
    Q_EMIT mutedChanged();
}

void AudioPlayer::applyVolume()
{
    if (m_worker)
        m_worker->setVolume(m_muted ? 0.0 : m_volume);
}

} // namespace media
