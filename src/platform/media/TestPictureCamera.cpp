/*
 * Draws a picture at each tick of a scheduler timer and delivers it as a video frame. start()
 * notes the time and sets the timer; capture() then draws the picture for the time elapsed since,
 * copies it into a frame and hands it on. m_timer also serves as the active state that start(),
 * stop() and setCaptureMode() test. The motion follows the elapsed time, the time code strip the
 * wall clock.
 */
#include "platform/media/TestPictureCamera.h"

#include "platform/media/CameraSource.h"

#include <QDateTime>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Qt::StringLiterals;

namespace media {

TestPictureCamera::TestPictureCamera(device::Scheduler &scheduler, QObject *parent)
    : Camera(parent), m_scheduler(scheduler)
{}

// The timer's callback holds `this`, so it must not outlive the object.
TestPictureCamera::~TestPictureCamera() { device::cancelTimer(m_scheduler, m_timer); }

QString TestPictureCamera::name() const { return CameraSource::testPictureName(); }

void TestPictureCamera::setCaptureMode(QSize size, int framesPerSecond)
{
    // Each side is limited on its own, so 1600x1200 becomes 1600x1080. An empty size falls back to
    // the default.
    m_size = size.isValid() && !size.isEmpty() ? size.boundedTo(QSize(1920, 1080)) : QSize(324, 243);
    // The lower limit keeps the interval's division from dividing by zero; 15 pictures a second
    // give 66 ms.
    m_framesPerSecond = std::clamp(framesPerSecond, 1, 60);
    // A running timer is replaced to take up the new interval. m_startMs stays, so the motion goes
    // on without a jump.
    if (isActive()) {
        device::cancelTimer(m_scheduler, m_timer);
        m_timer = m_scheduler.every(this, 1000 / m_framesPerSecond, [this] { capture(); });
    }
}

void TestPictureCamera::start()
{
    if (isActive())
        return;
    m_startMs = m_scheduler.now();
    m_timer = m_scheduler.every(this, 1000 / m_framesPerSecond, [this] { capture(); });
    Q_EMIT activeChanged();
}

void TestPictureCamera::stop()
{
    if (!isActive())
        return;
    device::cancelTimer(m_scheduler, m_timer);
    Q_EMIT activeChanged();
}

QImage TestPictureCamera::draw(qint64 ms) const
{
    QImage image(m_size, QImage::Format_RGB32);
    QPainter painter(&image);
    // The hues go round once in 8 seconds, with the two corners half a circle apart: at 2000 ms
    // they are 0.25 and 0.75.
    const double phase = double(ms % 8000) / 8000.0;
    QLinearGradient gradient(0, 0, m_size.width(), m_size.height());
    gradient.setColorAt(0, QColor::fromHsvF(float(phase), 0.6f, 0.9f));
    gradient.setColorAt(1, QColor::fromHsvF(float(std::fmod(phase + 0.5, 1.0)), 0.6f, 0.5f));
    painter.fillRect(image.rect(), gradient);

    // A band of fine, drifting detail keeps an encoder as busy as a real scene would.
    const int cell = 4;
    const int band = m_size.height() / 3;
    // Every 40 ms the pattern moves one cell to the left.
    const int shift = int(ms / 40);
    for (int y = 0; y < band; y += cell) {
        for (int x = 0; x < m_size.width(); x += cell) {
            // The colour is a hash of the cell's position and the shift, so the same `ms` gives
            // the same band.
            const quint32 seed = quint32(x / cell + shift) * 73856093u ^ quint32(y / cell) * 19349663u;
            const quint32 mixed = (seed ^ (seed >> 13)) * 0x5bd1e995u;
            painter.fillRect(QRect(x, m_size.height() - band + y, cell, cell),
                             QColor::fromRgb(mixed & 0xff, (mixed >> 8) & 0xff, (mixed >> 16) & 0xff));
        }
    }

    const int barWidth = std::max(m_size.width() / 12, 2);
    // The bar starts just outside the left edge and leaves at the right after 2 seconds. At a
    // width of 324 it is 27 wide, and at 1000 ms x is 148.
    const int x = int(double(ms % 2000) / 2000.0 * (m_size.width() + barWidth)) - barWidth;
    painter.fillRect(QRect(x, 0, barWidth, m_size.height()), QColor(255, 255, 255, 160));

    // Over the sweeping bar, which would otherwise lighten its black cells.
    const QDateTime taken = m_scheduler.currentDateTime();
    // Twenty bits wrap around after 1048576 ms, about 17 and a half minutes.
    const quint64 code = quint64(taken.toMSecsSinceEpoch()) & ((quint64(1) << kTimeCodeBits) - 1);
    const double left = kTimeCodeLeft * m_size.width();
    const double cellWidth = (kTimeCodeRight - kTimeCodeLeft) * m_size.width() / kTimeCodeCells;
    const QRectF strip(left,
                       kTimeCodeTop * m_size.height(),
                       cellWidth * kTimeCodeCells,
                       (kTimeCodeBottom - kTimeCodeTop) * m_size.height());
    for (int cell = 0; cell < kTimeCodeCells; ++cell) {
        bool white = cell == 0 || cell == kTimeCodeCells - 1;
        // Cells 2 to 21 carry the bits, from bit 19 down to bit 0; cells 1 and 22 stay black.
        if (cell >= 2 && cell < kTimeCodeCells - 2)
            white = (code >> (kTimeCodeBits - 1 - (cell - 2))) & 1;
        painter.fillRect(QRectF(left + cell * cellWidth, strip.top(), cellWidth, strip.height()),
                         white ? Qt::white : Qt::black);
    }

    QFont font = painter.font();
    font.setPixelSize(std::max(m_size.height() / 8, 8));
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QString clock = taken.toString(u"HH:mm:ss"_s) + u".%1"_s.arg((ms / 100) % 10);
    painter.drawText(image.rect(), Qt::AlignCenter, clock);
    return image;
}

void TestPictureCamera::capture()
{
    const QImage image = draw(m_scheduler.now() - m_startMs);
    QVideoFrame frame(QVideoFrameFormat(image.size(), QVideoFrameFormat::pixelFormatFromImageFormat(image.format())));
    if (!frame.map(QVideoFrame::WriteOnly))
        return;
    // The image and the frame may pad their rows differently, so rows are copied one by one, up to
    // the shorter length.
    const int rowBytes = std::min<int>(int(image.bytesPerLine()), frame.bytesPerLine(0));
    for (int row = 0; row < image.height(); ++row)
        std::memcpy(frame.bits(0) + qsizetype(row) * frame.bytesPerLine(0), image.constScanLine(row), size_t(rowBytes));
    // The writing ends before the frame is handed on.
    frame.unmap();
    deliver(frame);
}

} // namespace media
