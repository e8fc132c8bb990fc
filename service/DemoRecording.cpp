/*
 * Makes a one-minute recording entirely in code: a webcam stream with picture and tone, a
 * three-page slide document and the command script that ties them to a timeline. write() at the
 * end drives it: it stops if the folder holds a script without the marker, and otherwise saves the
 * marker, the slides, the webcam stream if there is none yet, and last the script. The stream and
 * the script share kSeat, kOnAir and kOffAir, so what the commands announce fits what the stream
 * holds.
 */
#include "DemoRecording.h"

#include "CommandScript.h"
#include "FlvFile.h"
#include "PagedDocumentWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace service::demo {
namespace {

// With blocks of 32 the picture has 5 columns and 4 rows; 120 is not a multiple of 32, so the
// topmost row is only 24 pixels high.
constexpr int kWidth = 160;
constexpr int kHeight = 120;
// Must be a multiple of 16 from 16 to 256, because the picture header stores it as size / 16 - 1
// in four bits.
constexpr int kBlock = 32;
constexpr int kFramesPerSecond = 5;
constexpr int kSampleRate = 11025;
constexpr quint8 kScreenVideoKeyFrame = 0x13;                      // key frame, Screen Video
constexpr quint8 kPcm16MonoAt11k = (3 << 4) | (1 << 2) | (1 << 1); // little-endian PCM, 11 kHz, 16 bits, mono

// Names the seat in the script's commands and also begins the webcam file's name, so both change
// together.
const QString kSeat = u"vidConfDemo_mc"_s;
const QString kSpeaker = u"Ada"_s;
// Seconds on the recording's timeline. The difference, 54, sets the length of the webcam stream
// and the duration that the script reports for it.
constexpr double kOnAir = 1;
constexpr double kOffAir = 55;

// One whole picture in Screen Video: blocks from the bottom row up, each block's
// pixels bottom-up in BGR, compressed with zlib.
QByteArray screenVideo(const QImage &picture)
{
    QByteArray out;
    out += char(kScreenVideoKeyFrame);
    // High byte first, as FLV stores its numbers; the sound samples further down go the other way
    // round.
    const auto put16 = [&out](int value) {
        out += char(value >> 8);
        out += char(value);
    };
    // Four bits of block size above twelve bits of picture size: (32 / 16 - 1) << 12 | 160 is
    // 0x10A0 for the width, and the height gives 0x1078.
    put16(((kBlock / 16 - 1) << 12) | kWidth);
    put16(((kBlock / 16 - 1) << 12) | kHeight);
    // Fixes the byte order in memory to red, green, blue, which the indices 2, 1, 0 below rely on
    // to give BGR.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    for (int row = 0; row * kBlock < kHeight; ++row) {
        const int h = std::min(kBlock, kHeight - row * kBlock);
        const int blockTop = kHeight - row * kBlock - h;
        for (int left = 0; left < kWidth; left += kBlock) {
            const int w = std::min(kBlock, kWidth - left);
            QByteArray pixels;
            pixels.reserve(w * h * 3);
            for (int y = blockTop + h - 1; y >= blockTop; --y) {
                const uchar *line = rgb.constScanLine(y) + left * 3;
                for (int x = 0; x < w; ++x) {
                    pixels += char(line[x * 3 + 2]);
                    pixels += char(line[x * 3 + 1]);
                    pixels += char(line[x * 3]);
                }
            }
            const QByteArray packed = qCompress(pixels).mid(4); // the zlib stream without Qt's length
            // A full block is 32 * 32 * 3 = 3072 bytes before compression, so its packed size fits
            // the 16-bit length.
            put16(int(packed.size()));
            out += packed;
        }
    }
    return out;
}

QImage webcamPicture(double seconds)
{
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    picture.fill(QColor(32, 48, 72));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // One swing takes four seconds. At second 1 the sine is 1 and the disc's centre is at 80 + 50
    // = 130; at second 3 it is at 30.
    const double phase = seconds * 2 * std::numbers::pi / 4;
    painter.setBrush(QColor(255, 180, 60));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(kWidth / 2.0 + 50 * std::sin(phase), kHeight / 2.0 - 10), 18, 18);
    painter.setPen(Qt::white);
    painter.drawText(
        QRect(0, kHeight - 28, kWidth, 24), Qt::AlignCenter, u"%1  %2 s"_s.arg(kSpeaker).arg(int(seconds)));
    return picture;
}

// A short tone every two seconds, so that the sound is there without tiring.
QByteArray sound(double from, double to)
{
    QByteArray out;
    out += char(kPcm16MonoAt11k);
    // Samples are counted from the start of the stream, not of the chunk, so that the tone's phase
    // runs on from one call to the next. A fifth of a second is about 2205 samples.
    for (qint64 n = qint64(from * kSampleRate); n < qint64(to * kSampleRate); ++n) {
        const double t = double(n) / kSampleRate;
        const double inBeat = std::fmod(t, 2.0);
        // At a quarter of full scale the peak is about 8191. The tone lasts 0.3 s, which is 132
        // whole waves of 440 Hz, so it begins and ends near zero and does not click.
        const double level = inBeat < 0.3 ? 0.25 * std::sin(2 * std::numbers::pi * 440 * t) : 0.0;
        const qint16 sample = qint16(level * 32767);
        out += char(sample & 0xff);
        out += char(sample >> 8);
    }
    return out;
}

// Stream time starts at 0 when the speaker goes on air, not at the recording's start. The 54
// seconds give 270 frames, stamped 0, 200, 400 ms and so on, each with the sound up to the next
// frame. All pictures are key frames, so none depends on an earlier one.
bool writeWebcam(const QString &path)
{
    FlvWriter writer;
    if (!writer.open(path, false))
        return false;
    const double length = kOffAir - kOnAir;
    const int frames = int(length * kFramesPerSecond);
    for (int frame = 0; frame < frames; ++frame) {
        const double at = double(frame) / kFramesPerSecond;
        const quint32 ms = quint32(std::lround(at * 1000));
        // In FLV, tag type 9 is video and 8 is audio.
        writer.write(9, ms, screenVideo(webcamPicture(at)));
        writer.write(8, ms, sound(at, at + 1.0 / kFramesPerSecond));
    }
    writer.close();
    return true;
}

QByteArray slides()
{
    // The script turns to pages 1, 2 and 3, so a change in the number of titles needs a matching
    // change in its frameNum commands.
    QList<PagePicture> pages;
    const QStringList titles{u"Welcome to Velmora"_s, u"Today: slides, chat and a poll"_s, u"Thank you"_s};
    for (int n = 0; n < titles.size(); ++n) {
        QImage page(800, 600, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.fillRect(0, 0, 800, 90, QColor(40, 90, 160));
        QFont font = painter.font();
        font.setPixelSize(40);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(30, 0, 740, 90), Qt::AlignVCenter, u"Page %1 of %2"_s.arg(n + 1).arg(titles.size()));
        painter.setPen(QColor(30, 30, 30));
        painter.drawText(QRect(30, 120, 740, 440), Qt::AlignCenter | Qt::TextWordWrap, titles[n]);
        // Painting must be over before the picture is encoded.
        painter.end();
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        page.save(&buffer, "JPEG", 80);
        pages.push_back({jpeg, page.size()});
    }
    return writePagedDocument(pages);
}

std::vector<RecordedCommand> script(const QUrl &slidesUrl)
{
    const amf::Value publisher = amf::Value::object({{u"seat"_s, kSeat},
                                                     {u"speaker"_s, kSpeaker},
                                                     {u"speakerID"_s, u"1"_s},
                                                     {u"seatPosition"_s, u"1"_s},
                                                     {u"publishCodecPrefix"_s, u""_s},
                                                     {u"v"_s, true},
                                                     {u"a"_s, true},
                                                     {u"count"_s, u"1"_s}});
    const amf::Value document = amf::Value::object({{u"Name"_s, u"Welcome.pdf"_s},
                                                    {u"Url"_s, slidesUrl.toString()},
                                                    {u"Status"_s, u"50"_s},
                                                    {u"PercentConverted"_s, u"100"_s},
                                                    {u"Message"_s, u""_s}});
    const auto line = [](const QString &who, const QString &text) {
        return amf::Value::object({{u"username"_s, who}, {u"to"_s, u"Everyone"_s}, {u"message"_s, text}});
    };
    amf::Value answers = amf::Value::object({{u"1"_s, u"Yes"_s}, {u"2"_s, u"No"_s}, {u"3"_s, u"Not yet"_s}});
    for (const QString &empty : {u"4"_s, u"5"_s})
        answers.set(empty, u""_s);
    // The count is a running figure, not a step: the script sends answer 1 with 1 and then with 2.
    const auto vote = [](int answer, int count) {
        return amf::Value::object({{u"voteName"_s, QString::number(answer)}, {u"voteValue"_s, QString::number(count)}});
    };
    // Kept in order of time by hand, since script::write() writes commands in the order given and
    // does not sort. Commands of the same second also rely on it: the poll is created before its
    // status is set.
    return {
        {0, u"recordingPlaybackVersion"_s, u"2"_s, {}},
        {0, u"startRecording"_s, {}, {}},
        {0, u"meeting_title"_s, u"Velmora demo meeting"_s, {}},
        {0, u"chat_status"_s, true, {}},
        {kOnAir, u"vidConfStartPublish"_s, publisher, {}},
        {kOnAir,
         u"startRecordingStream"_s,
         amf::Value::object(
             {{u"seat"_s, kSeat}, {u"count"_s, u"1"_s}, {u"v"_s, true}, {u"publishCodecPrefix"_s, u""_s}}),
         {}},
        {kOnAir + 0.5,
         u"FCAVPresence.SOVideoPlaying"_s,
         amf::Value::object({{u"seat"_s, kSeat}, {u"v"_s, true}, {u"speaker"_s, kSpeaker}}),
         {}},
        {3, u"FlexPaperSharingOn"_s, true, {}},
        {3, u"swfFile"_s, document, {}},
        {3, u"frameNum"_s, u"1"_s, {}},
        {5, u"chatMessage"_s, line(kSpeaker, u"Welcome to the recording of our demo meeting!"_s), {}},
        {15, u"frameNum"_s, u"2"_s, {}},
        {20, u"chatMessage"_s, line(u"Bruno"_s, u"Thanks, Ada. Is the poll coming?"_s), {}},
        {25, u"editedCuePoint"_s, {}, u"The poll"_s},
        {25,
         u"createPoll"_s,
         amf::Value::object({{u"pollQuestion"_s, u"Is the recording easy to follow?"_s}, {u"pollAnswers"_s, answers}}),
         {}},
        {25, u"poll_status"_s, u"3"_s, {}},
        {30, u"pollVote"_s, vote(1, 1), {}},
        {33, u"pollVote"_s, vote(1, 2), {}},
        {36, u"pollVote"_s, vote(3, 1), {}},
        {40, u"poll_status"_s, u"4"_s, {}},
        {45, u"frameNum"_s, u"3"_s, {}},
        {50, u"poll_status"_s, u"1"_s, {}},
        {kOffAir,
         u"stopRecordingStream"_s,
         amf::Value::object({{u"seat"_s, kSeat},
                             {u"duration"_s, amf::numberToString(kOffAir - kOnAir)},
                             {u"publishCodecPrefix"_s, u""_s}}),
         {}},
        {kOffAir, u"vidConfStopPublish"_s, publisher, {}},
        {double(kLengthS), u"endRecording"_s, {}, {}},
    };
}

// QSaveFile writes to a temporary file and puts it in place at commit(), so a failure on the way
// leaves an earlier file as it was. Empty `bytes` are fine: 0 written equals size 0, which is how
// the marker is made.
bool save(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = u"cannot write %1: %2"_s.arg(path, file.errorString());
    return false;
}

} // namespace

bool write(const QString &folder, const QString &eventKey, const QString &sessionId, const QUrl &slidesUrl,
           QString *error)
{
    const QDir dir(folder);
    // The marker tells a script made here, which may be replaced, from one that somebody recorded.
    // It is saved before the script; if it came after and the run broke off in between, the next
    // start would take this script for a real recording.
    const bool made = QFile::exists(dir.filePath(QLatin1String(kMarker)));
    if (QFile::exists(dir.filePath(u"commands.xml"_s)) && !made)
        return true; // somebody recorded the meeting: that recording stays
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = u"cannot make "_s + folder;
        return false;
    }
    // The slides' address names this run's port, so the script is written anew at each start.
    if (!save(dir.filePath(QLatin1String(kMarker)), {}, error) || !save(dir.filePath(u"slides.swf"_s), slides(), error))
        return false;
    // Nothing in the stream depends on the run, so an existing file is kept. After a change to the
    // picture or the sound, the old file has to be deleted for the new one to appear.
    const QString webcam = dir.filePath(kSeat + u".1.flv"_s);
    if (!QFile::exists(webcam) && !writeWebcam(webcam)) {
        if (error)
            *error = u"cannot write "_s + webcam;
        return false;
    }
    // Goes last, so that in a new folder the script appears only once the files it refers to are
    // there.
    return save(dir.filePath(u"commands.xml"_s), script::write(eventKey, sessionId, script(slidesUrl)), error);
}

} // namespace service::demo
