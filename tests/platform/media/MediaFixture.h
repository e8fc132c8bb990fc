#pragma once

// What the media tests share: FFmpeg's command-line tools as the independent
// peer that makes and checks streams, a tiny reader and writer of FLV files,
// and a few measures of pictures and sound.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVideoFrame>

#include <functional>

namespace media_test {

struct FlvTag
{
    enum Type : quint8 { Audio = 8, Video = 9, Script = 18 };
    quint8 type = 0;
    qint64 ms = 0;
    QByteArray body;
};

// The tags of an FLV file, in file order; stops at the first truncated one.
QList<FlvTag> readFlv(const QByteArray &file);
QList<FlvTag> readFlvFile(const QString &path, FlvTag::Type only);
QByteArray writeFlv(const QList<FlvTag> &tags, bool hasAudio, bool hasVideo);

// Runs a tool to its end; the error output is printed when it fails.
bool run(const QString &program, const QStringList &arguments, QByteArray *output = nullptr);
QByteArray readFile(const QString &path);

// The luma plane of a YUV picture, without row padding.
QByteArray luma(const QVideoFrame &source);
// The mean absolute difference of two equally long planes.
double meanDifference(const QByteArray &a, const QByteArray &b);

// The frequency of the strongest tone in mono 16-bit samples, by zero crossings.
double toneFrequency(const qint16 *samples, qsizetype count, int sampleRate);

// Waits, running the event loop, until `done` holds or `timeoutMs` passes.
bool waitFor(const std::function<bool()> &done, int timeoutMs);

} // namespace media_test
