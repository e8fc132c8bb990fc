#include "platform/media/VideoDecoder.h"

#include "platform/media/BoundedQueue.h"
#include "platform/media/Logging.h"
#include "platform/media/PictureConverter.h"
#include "platform/media/VideoCodec.h"

#include <QThread>
#include <QVideoFrame>

#include <atomic>

namespace media {

namespace {

// About four seconds of a fast stream; more means the worker cannot keep up.
constexpr std::size_t kPendingTags = 120;
// Decoded pictures waiting for the interface thread.
constexpr std::size_t kPendingPictures = 3;

struct Job
{
    enum Kind { Tag, Reset, Resync } kind = Tag;
    qint64 ms = 0;
    QByteArray payload;
    bool show = true;
    // The stream the tag belongs to: each reset starts another.
    quint64 stream = 0;
};

// A job that tells the worker what to do with the stream rather than bringing a tag.
Job control(Job::Kind kind)
{
    Job job;
    job.kind = kind;
    return job;
}

struct Picture
{
    quint64 stream = 0;
    QVideoFrame frame;
};

} // namespace

class VideoDecoder::Worker
{
public:
    explicit Worker(VideoDecoder *owner) : m_owner(owner)
    {
        m_thread.reset(QThread::create([this] { run(); }));
        m_thread->setObjectName(QStringLiteral("video decoder"));
        m_thread->start();
    }

    ~Worker()
    {
        m_jobs.close();
        m_thread->wait();
    }

    void feed(qint64 ms, const QByteArray &payload, bool show)
    {
        if (m_jobs.tryPush({Job::Tag, ms, payload, show, m_stream}))
            return;
        // The worker has fallen behind by seconds: what waits is stale, and
        // without its predecessors the next inter picture would be garbage.
        qCWarning(lcMedia) << "Video decoding fell behind; skipping to the next key frame";
        m_jobs.replaceAll(control(Job::Resync));
        m_jobs.tryPush({Job::Tag, ms, payload, show, m_stream});
    }

    void reset()
    {
        ++m_stream;
        m_jobs.replaceAll(control(Job::Reset));
        m_pictures.takeAll();
    }

    // The newest picture of the current stream, if one has come since the last call.
    std::optional<QVideoFrame> takeNewest()
    {
        m_notified.store(false);
        std::deque<Picture> pictures = m_pictures.takeAll();
        // A tag that was being decoded while the stream was reset still
        // delivers its picture afterwards, before any of the new stream's.
        if (pictures.empty() || pictures.back().stream != m_stream)
            return std::nullopt;
        return std::move(pictures.back().frame);
    }

private:
    void run()
    {
        VideoCodec codec;
        PictureConverter converter;
        int malformed = 0;
        while (std::optional<Job> job = m_jobs.waitAndPop()) {
            if (job->kind == Job::Reset) {
                codec.reset();
                continue;
            }
            if (job->kind == Job::Resync) {
                codec.waitForKeyFrame();
                continue;
            }
            QString error;
            const std::optional<VideoTag> tag = parseVideoTag(job->payload, &error);
            if (!tag) {
                if (++malformed <= 3)
                    qCWarning(lcMedia) << "Skipped a video message:" << error;
                continue;
            }
            const qint64 ms = job->ms;
            const bool show = job->show;
            const quint64 stream = job->stream;
            codec.decode(*tag, [&](const AVFrame &picture) {
                if (!show)
                    return;
                QVideoFrame frame = converter.convert(picture);
                if (!frame.isValid())
                    return;
                frame.setStartTime(ms * 1000);
                m_pictures.pushDroppingOldest({stream, std::move(frame)});
                if (!m_notified.exchange(true))
                    QMetaObject::invokeMethod(
                        m_owner, [owner = m_owner] { owner->showNewest(); }, Qt::QueuedConnection);
            });
        }
    }

    // Safe to use from the worker: the owner joins the thread before it is destroyed,
    // and Qt drops the calls still posted to it when it goes.
    VideoDecoder *const m_owner;
    BoundedQueue<Job> m_jobs{kPendingTags};
    BoundedQueue<Picture> m_pictures{kPendingPictures};
    // Read and written on the interface thread only, like feed() and reset().
    quint64 m_stream = 0;
    std::atomic<bool> m_notified = false;
    std::unique_ptr<QThread> m_thread;
};

VideoDecoder::VideoDecoder(QObject *parent) : QObject(parent), m_worker(std::make_unique<Worker>(this)) {}

VideoDecoder::~VideoDecoder() = default;

void VideoDecoder::feed(qint64 ms, const QByteArray &payload) { m_worker->feed(ms, payload, true); }

void VideoDecoder::decodeOnly(qint64 ms, const QByteArray &payload) { m_worker->feed(ms, payload, false); }

void VideoDecoder::reset() { m_worker->reset(); }

void VideoDecoder::setVideoSink(QVideoSink *sink) { m_sink = sink; }

void VideoDecoder::showNewest()
{
    const std::optional<QVideoFrame> newest = m_worker->takeNewest();
    if (!newest)
        return;
    if (m_sink)
        m_sink->setVideoFrame(*newest);
    if (newest->size() != m_pictureSize) {
        m_pictureSize = newest->size();
        Q_EMIT pictureSizeChanged(m_pictureSize);
    }
    Q_EMIT pictureShown();
}

} // namespace media
