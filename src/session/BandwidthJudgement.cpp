/*
 * Turns a speed into a grade with advice for one direction, and a pair of grade values into one
 * sentence for the whole connection. judge tests its thresholds from the top down, so the first
 * match decides. The combined advice is led by the download grade, and the upload grade mostly
 * adds a remark about sharing the camera.
 */
#include "session/BandwidthJudgement.h"

#include "session/PL_ModelLocator.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace session {

BandwidthJudgement BandwidthJudgement::judge(double kbps, Direction direction)
{
    const bool up = direction == Direction::Upload;
    const QString noProblems = u"You should have no bandwidth problems in this meeting."_s;
    const QString unlikely = u"You most likely will not be able to participate in this online meeting."_s;
    // NaN fails every comparison and would otherwise drop through to grade F. The default result
    // has the value 0, for which the combined advice is null.
    if (std::isnan(kbps))
        return {};
    // The comparison is strict: exactly 1024 falls to grade B, and 1024.5 earns A+.
    if (kbps > 1024)
        return {u"Grade: A+"_s, noProblems, 1};
    if (kbps > 512)
        return {u"Grade: B"_s, noProblems, 2};
    if (kbps > 256)
        return {u"Grade: C"_s,
                up ? u"You may experience some slowdown sharing your screen and broadcasting video and audio."_s
                   : u"You may experience some slowdown or audio choppiness."_s,
                3};
    if (kbps > 128)
        return {u"Grade: D"_s,
                up ? u"You will not be able to share your screen, and may experience choppy video and audio."_s
                   : u"You will experience choppy video and audio."_s,
                4};
    // Reached by 128 kbps and less, zero and negative speeds included.
    return {u"Grade: F"_s, unlikely, 5};
}

BandwidthJudgement BandwidthJudgement::judgeDownloadBandwidth()
{
    return judge(PL_ModelLocator::getInstance()->downloadBandwidth(), Direction::Download);
}

BandwidthJudgement BandwidthJudgement::judgeUploadBandwidth()
{
    return judge(PL_ModelLocator::getInstance()->uploadBandwidth(), Direction::Upload);
}

QString BandwidthJudgement::getUnifiedBandwidthJudgementDescription(unsigned download, unsigned upload)
{
    if (download < 1 || download > 5 || upload < 1 || upload > 5)
        return {};
    const QString a = u"Based on this speed test, you should not have any problems attending this meeting."_s;
    const QString c = u"Based on this speed test, you may experience intermittent choppy video and audio."_s;
    const QString d = u"Based on this speed test, you will experience choppy video and audio."_s;
    const QString f = u"Based on this speed test, it is unlikely that you be able to participate in this online "
                      u"meeting.  Please use a phone to call in."_s;
    // Starts with a blank and a small letter because it follows "However," or "Also,".
    const QString poorCamera = u" other attendees may experience poor quality should you share your camera."_s;

    // A failing download settles the advice whatever the upload grade is.
    if (download == 5)
        return f;
    // Grades 1 and 2 read alike here: download 2 with upload 4 gives the untroubled sentence, then
    // "However," and the camera warning.
    if (download <= 2) {
        if (upload <= 2)
            return a;
        if (upload <= 4)
            return a + u" However,"_s + poorCamera;
        return a + u" However, you will not be able to share your camera."_s;
    }
    if (download == 3) {
        if (upload <= 2)
            return c;
        if (upload <= 4)
            return c + u" Also,"_s + poorCamera;
        return c + u" Also, you will not be able to share your camera. Please use a phone to call in."_s;
    }
    // download == 4
    if (upload <= 2)
        return d;
    if (upload <= 4)
        return d + u" Also,"_s + poorCamera;
    // Download 4 with upload 5 gets the same text as a failing download.
    return f;
}

} // namespace session
