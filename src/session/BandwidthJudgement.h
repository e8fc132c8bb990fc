#pragma once

// Grades a connection speed in kbps from A+ to F and picks the advice for a
// pair of grades. Each boundary belongs to the lower grade.

#include <QString>

namespace session {

class BandwidthJudgement
{
public:
    enum class Direction { Download, Upload };

    QString summary;     // "Grade: A+" .. "Grade: F"; null when no grade matched
    QString description; // what the grade means for this direction
    unsigned value = 0;  // 1 to 5 for A+, B, C, D, F; 0 for a speed that is not a number

    static BandwidthJudgement judge(double kbps, Direction direction);
    // The model's measured speeds.
    static BandwidthJudgement judgeDownloadBandwidth();
    static BandwidthJudgement judgeUploadBandwidth();
    // The advice for a download grade's value and an upload grade's value; null for none.
    static QString getUnifiedBandwidthJudgementDescription(unsigned download, unsigned upload);
};

} // namespace session
