#pragma once

// Where a recorded stream's media goes: the codec bytes of each FLV tag with
// its time in the stream. Whatever is timed before the point a play or seek
// asked for is still handed over, since later pictures and sounds are
// decoded from it, but with `present` false: it is neither shown nor heard.

#include <QByteArray>
#include <QtGlobal>

namespace composition {

class MediaSink
{
public:
    virtual ~MediaSink() = default;

    virtual void video(qint64 ms, const QByteArray &payload, bool present) = 0;
    virtual void audio(qint64 ms, const QByteArray &payload, bool present) = 0;
    // The stream jumped: what was decoded before belongs to another place.
    virtual void discontinuity() {}
    // How loud the stream's sound is to be heard, 0 to 1.
    virtual void audioLevel(qreal level) { Q_UNUSED(level) }
};

} // namespace composition
