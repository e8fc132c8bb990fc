/*
 * Makes a small recorded meeting for the playback tests: ffmpeg writes five FLV segments under
 * KEY/4242, and a script in XML tells when each one starts and stops. The segment table, the
 * lengths passed to ffmpeg and the script's times describe the same timeline in three places, so a
 * change to one must be carried to the others. The streams exist only once make() has returned
 * true, while script() reads nothing from disk.
 */
#include "RecordedMeeting.h"

#include "NginxPeer.h"

#include <QDir>
#include <QFile>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace testing_support {

namespace {

// Percent-encoding leaves only ASCII, so Latin-1 loses nothing, and a quote or ampersand in a
// value cannot end the XML attribute: "X from" becomes "X%20from".
QString escaped(const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

struct Line
{
    double time;
    QString name;
    std::vector<std::pair<QString, QString>> record; // empty: an argument of none
};

// Times are in seconds and written as they print, 0.5 as "0.5" and 2 as "2". Names go in
// unescaped, so they must be plain.
QByteArray write(const std::vector<Line> &lines)
{
    QByteArray out = "<recordedCommands ek=\"KEY\" psid=\"4242\" d=\"0\">\n";
    for (const Line &line : lines) {
        out += u"<command commandName=\"%1\" commandTime=\"%2\" "_s.arg(line.name).arg(line.time).toUtf8();
        if (line.record.empty()) {
            out += "commandArguments=\"\"/>\n";
            continue;
        }
        // The attribute holds just the text of an object turned into a string; the values
        // themselves are in the nested element.
        out += "commandArguments=\"%5Bobject%20Object%5D\"><object name=\"commandArguments\">";
        // Key and value are filled in by one arg() call: with two, a "%20" in the escaped value
        // would be taken for a place marker.
        for (const auto &[key, value] : line.record)
            out += u"<property name=\"%1\" value=\"%2\"/>"_s.arg(key, escaped(value)).toUtf8();
        out += "</object></command>\n";
    }
    return out + "</recordedCommands>\n";
}

} // namespace

// Start and length in seconds by stream name. Y.1 is absent on purpose of the timeline: the script
// names it, but no file is recorded for it.
const std::map<QString, RecordedMeeting::Segment> &RecordedMeeting::segments()
{
    static const std::map<QString, Segment> all{
        {u"4242/audio_chat"_s, {0.5, 6}},
        {u"4242/Sharing4242_1"_s, {2, 3}},
        {u"4242/X.1"_s, {1, 3}},
        {u"4242/X.2"_s, {6, 2}},
        {u"4242/Y.2"_s, {5, 2}},
    };
    return all;
}

bool RecordedMeeting::make()
{
    QDir(m_dir.path()).mkpath(u"KEY/4242"_s);
    // nginx's workers may run as another user when the tests run as root.
    const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
        QFile::ReadOther | QFile::ExeOther;
    // Each directory down to the streams is opened, since another user needs the execute bit on
    // all of them to reach a file.
    for (const QString &dir : {m_dir.path(), m_dir.filePath(u"KEY"_s), m_dir.filePath(u"KEY/4242"_s)})
        QFile::setPermissions(dir, open);
    // Stops at the first segment that fails, so the error kept is that one's.
    return record(u"audio_chat"_s, 6, false, true, {}) && record(u"Sharing4242_1"_s, 3, true, false, u"testsrc2"_s) &&
        record(u"X.1"_s, 3, true, true, u"testsrc"_s) && record(u"X.2"_s, 2, true, true, u"smptebars"_s) &&
        record(u"Y.2"_s, 2, true, true, u"rgbtestsrc"_s);
}

bool RecordedMeeting::record(const QString &name, double seconds, bool picture, bool sound, const QString &source)
{
    QStringList args{u"-v"_s, u"error"_s, u"-y"_s};
    if (picture)
        args << u"-f"_s << u"lavfi"_s << u"-i"_s << u"%1=size=324x243:rate=25:duration=%2"_s.arg(source).arg(seconds);
    if (sound)
        args << u"-f"_s << u"lavfi"_s << u"-i"_s << u"sine=frequency=440:sample_rate=22050:duration=%1"_s.arg(seconds);
    // ffmpeg applies options to the next file named, so the codecs must follow both inputs. At 25
    // frames a second, "-g 25" gives a keyframe each second for seeks to land on.
    if (picture)
        args << u"-c:v"_s << u"flv"_s << u"-g"_s << u"25"_s;
    if (sound)
        args << u"-c:a"_s << u"nellymoser"_s << u"-ac"_s << u"1"_s;
    // The index puts the keyframes' positions into the file's metadata, where a server can look up
    // a seek target.
    args << u"-flvflags"_s << u"add_keyframe_index"_s << m_dir.filePath(u"KEY/4242/"_s + name + u".flv"_s);
    QString output;
    if (!runProgram(u"ffmpeg"_s, args, 60000, &output)) {
        m_error = u"ffmpeg could not record "_s + name + u": "_s + output;
        return false;
    }
    return true;
}

QByteArray RecordedMeeting::script(int version) const
{
    using Record = std::vector<std::pair<QString, QString>>;
    // Seat and count together name the segment: X with count 1 is the stream X.1.
    const auto seat = [](const QString &name, const QString &count) {
        return Record{{u"seat"_s, name},
                      {u"count"_s, count},
                      {u"speaker"_s, name + u" from the tests"_s},
                      {u"a"_s, u"true"_s},
                      {u"v"_s, u"true"_s},
                      {u"seatPosition"_s, u"1"_s}};
    };
    // Version 1 identifies the segment by its count; version 2 leaves that out and gives the
    // length, which must equal stop minus start: X runs from 1 to 4, hence 3.
    const auto stop = [version](const QString &name, const QString &count, const QString &duration) {
        return version == 1 ? Record{{u"seat"_s, name}, {u"count"_s, count}}
                            : Record{{u"seat"_s, name}, {u"duration"_s, duration}, {u"publishCodecPrefix"_s, u""_s}};
    };
    const QString start = version == 1 ? u"vidConfStartPublish"_s : u"startRecordingStream"_s;
    const QString end = version == 1 ? u"vidConfStopPublish"_s : u"stopRecordingStream"_s;
    const Record share{{u"Version"_s, u"2"_s},
                       {u"ScreenSharingSessionsConducted"_s, u"1"_s},
                       {u"FileType"_s, u""_s},
                       {u"UserName"_s, u"Ann"_s},
                       {u"Width"_s, u"324"_s},
                       {u"Height"_s, u"243"_s}};
    // In order of time. The edit points at 1 and 8.5 leave 7.5 of the 9 seconds to the viewer.
    std::vector<Line> lines{
        {0, u"recordingPlaybackVersion"_s, {}},
        {0, u"startRecording"_s, {}},
        {0.5, u"startPremiereCallRecording"_s, {}},
        {1, u"editedBeginningPoint"_s, {}},
        {1, start, seat(u"X"_s, u"1"_s)},
        {2, start, seat(u"Y"_s, u"1"_s)},
        {2, u"client_PLScreenShare_Start"_s, share},
        {3, end, stop(u"Y"_s, u"1"_s, u"1"_s)},
        {4, end, stop(u"X"_s, u"1"_s, u"3"_s)},
        {5, u"client_PLScreenShare_Stop"_s, {}},
        {5, start, seat(u"Y"_s, u"2"_s)},
        {6, start, seat(u"X"_s, u"2"_s)},
        {6.5, u"stopPremiereCallRecording"_s, {}},
        {7, end, stop(u"Y"_s, u"2"_s, u"2"_s)},
        {8, end, stop(u"X"_s, u"2"_s, u"2"_s)},
        {8.5, u"editedEndPoint"_s, {}},
        {9, u"endRecording"_s, {}},
    };
    QByteArray xml = write(lines);
    // The version marker's argument is plain text.
    const QByteArray marker = "commandName=\"recordingPlaybackVersion\" commandTime=\"0\" commandArguments=\"";
    // write() left the marker's argument empty, and the version goes between its quotes. The
    // search text must match write()'s attribute order and spacing exactly, or nothing is replaced
    // and the argument stays empty.
    return xml.replace(QByteArray(marker + "\""), QByteArray(marker + QByteArray::number(version) + "\""));
}

} // namespace testing_support
