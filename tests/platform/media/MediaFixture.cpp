/*
 * Reads and writes FLV bytes, runs outside programs, and measures pictures and sound for the
 * tests. The FLV reader and writer mirror each other through one pair of big-endian helpers, so a
 * list written by one can be parsed by the other. Failures come back as plain values (an empty
 * list or array, false, or a difference of 255), which lets a test catch them in its own
 * assertions. No state is kept between calls.
 */
#include "MediaFixture.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <cmath>
#include <cstdio>

namespace media_test {

namespace {

// The caller keeps `at + size` inside the array and `size` at four or less, since a fifth byte
// would push the first out of the result.
quint32 be(const QByteArray &bytes, qsizetype at, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

void putBe(QByteArray &bytes, quint32 value, int size)
{
    for (int i = size - 1; i >= 0; --i)
        bytes.append(char((value >> (8 * i)) & 0xff));
}

} // namespace

QList<FlvTag> readFlv(const QByteArray &file)
{
    QList<FlvTag> tags;
    if (file.size() < 13 || !file.startsWith("FLV"))
        return tags;
    // The header states its own length at byte 5: with the usual 9, the first tag starts at byte
    // 13.
    qsizetype at = be(file, 5, 4) + 4; // header, then the first previous-tag size
    while (at + 11 <= file.size()) {
        const quint32 size = be(file, at + 1, 3);
        if (at + 11 + qsizetype(size) > file.size())
            break;
        FlvTag tag;
        tag.type = quint8(file.at(at)) & 0x1f;
        // The low 24 bits come first and the top eight follow in a byte of their own: 00 00 05 and
        // then 01 make 0x01000005, or 16777221 ms.
        tag.ms = qint64(be(file, at + 4, 3) | (quint32(quint8(file.at(at + 7))) << 24));
        tag.body = file.mid(at + 11, size);
        tags.append(tag);
        at += 11 + size + 4;
    }
    return tags;
}

QList<FlvTag> readFlvFile(const QString &path, FlvTag::Type only)
{
    QList<FlvTag> tags;
    for (const FlvTag &tag : readFlv(readFile(path)))
        if (tag.type == only && !tag.body.isEmpty())
            tags.append(tag);
    return tags;
}

QByteArray writeFlv(const QList<FlvTag> &tags, bool hasAudio, bool hasVideo)
{
    QByteArray file("FLV\x01", 4);
    file.append(char((hasAudio ? 4 : 0) | (hasVideo ? 1 : 0)));
    putBe(file, 9, 4);
    putBe(file, 0, 4);
    for (const FlvTag &tag : tags) {
        file.append(char(tag.type));
        putBe(file, quint32(tag.body.size()), 3);
        putBe(file, quint32(tag.ms) & 0xffffff, 3);
        file.append(char((tag.ms >> 24) & 0xff));
        putBe(file, 0, 3);
        file.append(tag.body);
        putBe(file, quint32(tag.body.size() + 11), 4);
    }
    return file;
}

bool run(const QString &program, const QStringList &arguments, QByteArray *output)
{
    QProcess process;
    process.start(program, arguments);
    // A program that cannot start, overruns two minutes, crashes or exits with a nonzero code
    // counts as failed, and `output` is then left untouched.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray luma(const QVideoFrame &source)
{
    QVideoFrame frame = source;
    if (!frame.map(QVideoFrame::ReadOnly))
        return {};
    QByteArray plane;
    for (int row = 0; row < frame.height(); ++row)
        plane.append(reinterpret_cast<const char *>(frame.bits(0)) + qsizetype(row) * frame.bytesPerLine(0),
                     frame.width());
    frame.unmap();
    return plane;
}

double meanDifference(const QByteArray &a, const QByteArray &b)
{
    // No mean can exceed 255, so planes that are missing or differ in size fail any closeness
    // check.
    if (a.size() != b.size() || a.isEmpty())
        return 255;
    double sum = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        sum += std::abs(int(quint8(a.at(i))) - int(quint8(b.at(i))));
    return sum / double(a.size());
}

double toneFrequency(const qint16 *samples, qsizetype count, int sampleRate)
{
    // Crossings with a little hysteresis, so that noise around zero does not count.
    qsizetype crossings = 0;
    int side = 0;
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < count; ++i) {
        const int now = samples[i] > 300 ? 1 : samples[i] < -300 ? -1 : 0;
        if (now != 0 && now != side) {
            if (side != 0) {
                ++crossings;
                if (first < 0)
                    first = i;
                last = i;
            }
            side = now;
        }
    }
    if (crossings < 4)
        return 0;
    // Neighbouring crossings lie half a period apart, and n crossings enclose n - 1 such halves.
    // Five crossings spanning 96 samples at 48000 Hz give 4 / 2 * 48000 / 96 = 1000 Hz.
    return (crossings - 1) / 2.0 * sampleRate / double(last - first);
}

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
    return true;
}

} // namespace media_test
