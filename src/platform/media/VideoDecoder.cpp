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
        if (m_jobs.tryPush({Job::Tag, ms, payload, show}))
            return;
        // The worker has fallen behind by seconds: what waits is stale, and
        // without its predecessors the next inter picture would be garbage.
        qCWarning(lcMedia) << "Video decoding fell behind; skipping to the next key frame";
        m_jobs.replaceAll({Job::Resync, 0, {}});
        m_jobs.tryPush({Job::Tag, ms, payload, show});
    }

    void reset()
    {
        m_jobs.replaceAll({Job::Reset, 0, {}});
        m_pictures.takeAll();
    }

    std::deque<QVideoFrame> takePictures()
    {
        m_notified.store(false);
        return m_pictures.takeAll();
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
            codec.decode(*tag, [&](const AVFrame &picture) {
                if (!show)
                    return;
                QVideoFrame frame = converter.convert(picture);
                if (!frame.isValid())
                    return;
                frame.setStartTime(ms * 1000);
                m_pictures.pushDroppingOldest(std::move(frame));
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
    BoundedQueue<QVideoFrame> m_pictures{kPendingPictures};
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
    std::deque<QVideoFrame> pictures = m_worker->takePictures();
    if (pictures.empty())
        return;
    const QVideoFrame &newest = pictures.back();
    if (m_sink)
        m_sink->setVideoFrame(newest);
    if (newest.size() != m_pictureSize) {
        m_pictureSize = newest.size();
        Q_EMIT pictureSizeChanged(m_pictureSize);
    }
    Q_EMIT pictureShown();
}

} // namespace media
