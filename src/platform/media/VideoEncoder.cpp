#include "platform/media/VideoEncoder.h"

#include "platform/device/Scheduler.h"
#include "platform/media/AvcFormat.h"
#include "platform/media/BoundedQueue.h"
#include "platform/media/CameraPicture.h"
#include "platform/media/Ffmpeg.h"
#include "platform/media/FlvTag.h"
#include "platform/media/Logging.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace media {

namespace {

struct Job
{
    QVideoFrame frame;
    qint64 ms = 0;
    EncoderSettings settings;
};

// Flash's quality scale of 1 to 100 onto H.263's quantiser of 31 (coarse) to 2 (fine).
int quantiserFor(int quality) { return std::clamp(int(std::lround(31.0 - (quality - 1) * 29.0 / 99.0)), 2, 31); }

// Used when neither a bandwidth nor a quality is given.
constexpr int kDefaultQuality = 80;

} // namespace

class VideoEncoder::Worker
{
public:
    explicit Worker(VideoEncoder *owner) : m_owner(owner)
    {
        m_thread.reset(QThread::create([this] { run(); }));
        m_thread->setObjectName(QStringLiteral("video encoder"));
        m_thread->start();
    }

    ~Worker()
    {
        m_jobs.close();
        m_thread->wait();
    }

    void push(Job job) { m_jobs.pushDroppingOldest(std::move(job)); }

private:
    void run()
    {
        while (std::optional<Job> job = m_jobs.waitAndPop())
            encode(*job);
    }

    bool open(const EncoderSettings &settings)
    {
        m_context.reset();
        m_settings = settings;
        m_lastPts = -1;
        m_lastKeyMs = -1;
        m_credit = 0; // no head start: the ceiling holds from the first second
        m_lastMs = -1;
        m_configurationSent = false;
        const AVCodec *codec = avcodec_find_encoder(settings.h264 ? AV_CODEC_ID_H264 : AV_CODEC_ID_FLV1);
        if (!codec) {
            qCWarning(lcMedia) << "This FFmpeg has no" << (settings.h264 ? "H.264" : "Sorenson H.263")
                               << "encoder; the camera is not published";
            return false;
        }
        ff::CodecContext context(avcodec_alloc_context3(codec));
        if (!context)
            return false;
        const int fps = std::max(settings.framesPerSecond, 1);
        context->width = settings.size.width();
        context->height = settings.size.height();
        context->pix_fmt = AV_PIX_FMT_YUV420P;
        context->time_base = AVRational{1, fps};
        context->framerate = AVRational{fps, 1};
        context->gop_size = std::max(settings.keyFrameInterval, 1);
        context->max_b_frames = 0;
        AVDictionary *options = nullptr;
        if (settings.h264) {
            // The parameter sets once, in the configuration record; pictures leave as soon as they are made.
            context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
            context->profile = FF_PROFILE_H264_CONSTRAINED_BASELINE;
            context->thread_count = 1;
            av_dict_set(&options, "preset", "veryfast", 0);
            av_dict_set(&options, "tune", "zerolatency", 0);
            av_dict_set(&options, "profile", "baseline", 0);
            // A level asked for is declared as it is, even where the picture goes beyond its limits.
            if (settings.h264Level > 0)
                context->level = settings.h264Level;
        }
        if (settings.h264 && (settings.quality > 0 || settings.bandwidth <= 0)) {
            const int quality = settings.quality > 0 ? settings.quality : kDefaultQuality;
            // Quality 100 is H.264's finest useful quantiser, 1 its coarsest.
            av_dict_set_int(&options, "crf", std::clamp(51 - quality * 33 / 100, 18, 51), 0);
        } else if (settings.quality > 0 || settings.bandwidth <= 0) {
            const int quality = settings.quality > 0 ? settings.quality : kDefaultQuality;
            context->flags |= AV_CODEC_FLAG_QSCALE;
            context->global_quality = FF_QP2LAMBDA * quantiserFor(quality);
        } else {
            // The rate control holds the bandwidth over a second; the quantiser follows the picture.
            const int bitRate = settings.bandwidth * 8;
            context->bit_rate = bitRate;
            context->rc_max_rate = bitRate;
            context->rc_buffer_size = bitRate;
            context->bit_rate_tolerance = bitRate / fps;
        }
        const int result = avcodec_open2(context.get(), codec, &options);
        av_dict_free(&options);
        if (result < 0) {
            qCWarning(lcMedia) << "Cannot open the video encoder at" << settings.size << ":" << ff::errorText(result);
            return false;
        }
        m_context = std::move(context);
        return true;
    }

    void encode(Job &job)
    {
        if (!m_context || !(job.settings == m_settings)) {
            if (!open(job.settings))
                return;
        }
        // The bandwidth is a ceiling: pictures are skipped while it is spent, with a
        // fixed quality always and otherwise where the picture is too busy for the
        // rate control to hold it at the coarsest quantiser.
        if (m_settings.bandwidth > 0) {
            if (m_lastMs >= 0)
                m_credit = std::min<double>(m_credit + m_settings.bandwidth * (job.ms - m_lastMs) / 1000.0,
                                            m_settings.bandwidth);
            m_lastMs = job.ms;
            if (m_credit < 0)
                return;
        }
        ff::Frame picture = m_picture.scaled(job.frame, m_settings.size);
        if (!picture)
            return;
        // Presentation times count pictures at the stream's rate; never two at the same one.
        const qint64 pts = std::max(m_lastPts + 1, job.ms * m_settings.framesPerSecond / 1000);
        m_lastPts = pts;
        picture->pts = pts;
        // The interval counts the stream's pictures, sent or skipped, so that a
        // picture too busy for the bandwidth does not stretch it without end.
        const qint64 keyEveryMs = qint64(m_settings.keyFrameInterval) * 1000 / m_settings.framesPerSecond;
        if (m_lastKeyMs >= 0 && job.ms - m_lastKeyMs >= keyEveryMs)
            picture->pict_type = AV_PICTURE_TYPE_I;
        if (m_context->flags & AV_CODEC_FLAG_QSCALE)
            picture->quality = m_context->global_quality;
        if (m_settings.h264 && !m_configurationSent) {
            const QByteArray record = avcDecoderConfiguration(
                QByteArray(reinterpret_cast<const char *>(m_context->extradata), m_context->extradata_size));
            if (record.isEmpty()) {
                qCWarning(lcMedia) << "The H.264 encoder gave no parameter sets; nothing is published";
                m_context.reset();
                return;
            }
            QByteArray payload;
            payload.append(char((quint8(VideoFrameType::Key) << 4) | quint8(VideoCodecId::Avc)));
            payload.append(char(0)); // configuration
            payload.append(3, char(0));
            payload.append(record);
            m_configurationSent = true;
            post(job.ms, payload);
        }
        if (const int sent = avcodec_send_frame(m_context.get(), picture.get()); sent < 0) {
            if (++m_failures <= 3)
                qCWarning(lcMedia) << "Cannot encode a picture:" << ff::errorText(sent);
            return;
        }
        for (;;) {
            const int received = avcodec_receive_packet(m_context.get(), m_packet.get());
            if (received < 0)
                break;
            const bool key = m_packet->flags & AV_PKT_FLAG_KEY;
            if (key)
                m_lastKeyMs = job.ms;
            const QByteArray picture(reinterpret_cast<const char *>(m_packet->data), m_packet->size);
            av_packet_unref(m_packet.get());
            QByteArray payload;
            const auto frameType = quint8(key ? VideoFrameType::Key : VideoFrameType::Inter) << 4;
            if (m_settings.h264) {
                payload.append(char(frameType | quint8(VideoCodecId::Avc)));
                payload.append(char(1)); // pictures, shown as they come: no composition offset
                payload.append(3, char(0));
                payload.append(avcLengthPrefixed(picture));
            } else {
                payload.reserve(picture.size() + 1);
                payload.append(char(frameType | quint8(VideoCodecId::SorensonH263)));
                payload.append(picture);
            }
            m_credit -= payload.size();
            post(job.ms, payload);
        }
    }

    void post(qint64 ms, const QByteArray &payload)
    {
        QMetaObject::invokeMethod(
            m_owner, [owner = m_owner, ms, payload] { Q_EMIT owner->tagEncoded(ms, payload); }, Qt::QueuedConnection);
    }

    // Safe to use from the worker: the owner joins the thread before it is destroyed,
    // and Qt drops the calls still posted to it when it goes.
    VideoEncoder *const m_owner;
    // One picture waits at most: a newer one replaces it, as the older is stale.
    BoundedQueue<Job> m_jobs{1};
    ff::CodecContext m_context;
    ff::Packet m_packet = ff::makePacket();
    CameraPicture m_picture;
    EncoderSettings m_settings;
    qint64 m_lastPts = -1;
    qint64 m_lastKeyMs = -1;
    double m_credit = 0;
    qint64 m_lastMs = -1;
    bool m_configurationSent = false;
    int m_failures = 0;
    std::unique_ptr<QThread> m_thread;
};

VideoEncoder::VideoEncoder(device::Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_worker(std::make_unique<Worker>(this))
{}

VideoEncoder::~VideoEncoder() = default;

void VideoEncoder::configure(QSize size, int framesPerSecond, int bandwidth, int quality, int keyFrameInterval)
{
    configure(EncoderSettings{size, framesPerSecond, bandwidth, quality, keyFrameInterval});
}

void VideoEncoder::configure(const EncoderSettings &settings)
{
    EncoderSettings checked = settings;
    checked.size = QSize(std::clamp(settings.size.width(), 16, 4096), std::clamp(settings.size.height(), 16, 4096));
    checked.framesPerSecond = std::clamp(settings.framesPerSecond, 1, 60);
    checked.bandwidth = std::max(settings.bandwidth, 0);
    checked.quality = std::clamp(settings.quality, 0, 100);
    checked.keyFrameInterval = std::max(settings.keyFrameInterval, 1);
    m_settings = checked;
}

void VideoEncoder::encode(const QVideoFrame &frame)
{
    if (!frame.isValid())
        return;
    const qint64 now = m_scheduler.now();
    if (m_startMs < 0) {
        m_startMs = now;
        m_nextDueMs = 0;
    }
    const double ms = double(now - m_startMs);
    // Take a picture when it is due, allowing a quarter of an interval of jitter
    // so that a camera at twice the rate gives exactly every other picture.
    const double interval = 1000.0 / m_settings.framesPerSecond;
    if (ms < m_nextDueMs - interval / 4)
        return;
    m_nextDueMs = (ms - m_nextDueMs > interval) ? ms + interval : m_nextDueMs + interval;
    m_worker->push({frame, qint64(ms), m_settings});
}

} // namespace media
