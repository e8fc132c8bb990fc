#pragma once

// A small recorded meeting made for the playback tests: its streams recorded
// by ffmpeg into a recordings folder (KEY/SESSION/NAME.flv) and its command
// script by hand, in the first and in the second recording version, with
// edit points. One webcam segment of seat Y is in the script but not on disk.
//
//   0    recording starts           0.5-6.5 call audio
//   1    viewer's beginning         1-4   seat X, segment 1
//   2-5  screen share               2-3   seat Y, segment 1 (missing)
//   5-7  seat Y, segment 2          6-8   seat X, segment 2
//   8.5  viewer's end               9     recording ends

#include "features/recording/RecordingCommand.h"

#include <QString>
#include <QTemporaryDir>

#include <map>

namespace testing_support {

class RecordedMeeting
{
public:
    static constexpr QStringView kKey = u"KEY";
    static constexpr QStringView kSession = u"4242";

    struct Segment
    {
        double start; // on the recording's timeline, in seconds
        double length;
    };

    // Records the streams; false (error() says why) when ffmpeg cannot.
    bool make();
    QString error() const { return m_error; }
    // The recordings folder, which holds KEY/SESSION/.
    QString root() const { return m_dir.path(); }

    // The script of `version` (1 or 2), as the script server would serve it.
    QByteArray script(int version) const;
    // Each recorded stream on disk by its stream name, with its place on the timeline.
    static const std::map<QString, Segment> &segments();

private:
    bool record(const QString &name, double seconds, bool picture, bool sound, const QString &source);

    QTemporaryDir m_dir;
    QString m_error;
};

} // namespace testing_support
