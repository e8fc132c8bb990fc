/*
 * Checks the grading of connection speeds and the upload measurement behind it. Grading is tested
 * as plain functions from kbps, or from a pair of grades, to texts. The measurement runs on a
 * manual scheduler and recorded server calls: a block goes out, the test moves the clock and
 * acknowledges it, and the next block follows until enough answers or enough time have passed. The
 * result is then read from the test object, the model and the completion event, which must agree.
 */
#include "SessionFixture.h"
#include "session/BandwidthDetect.h"
#include "session/BandwidthJudgement.h"
#include "session/MeetingEvent.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;
using session::BandwidthDetect;
using session::BandwidthJudgement;
using session::BusEvent;
using session::MeetingEvent;

namespace {

// One speed and the grade expected for it, where 1 is the best and 5 the worst.
struct Grade
{
    double kbps;
    unsigned value;
    const char16_t *summary;
};

TEST(BandwidthJudgement, GradesEachBoundaryDown)
{
    // A speed exactly on a limit gets the lower grade: 1025 is grade 1 but 1024 is 2, and 129 is
    // grade 4 but 128 is 5.
    const Grade grades[] = {
        {1025, 1, u"Grade: A+"},
        {1024, 2, u"Grade: B"},
        {513, 2, u"Grade: B"},
        {512, 3, u"Grade: C"},
        {256, 4, u"Grade: D"},
        {129, 4, u"Grade: D"},
        {128, 5, u"Grade: F"},
        {0, 5, u"Grade: F"},
    };
    for (const Grade &g : grades) {
        const auto down = BandwidthJudgement::judge(g.kbps, BandwidthJudgement::Direction::Download);
        EXPECT_EQ(down.value, g.value) << g.kbps;
        EXPECT_EQ(down.summary, QString::fromUtf16(g.summary)) << g.kbps;
    }
    // NaN stands for a speed not known: it gets grade 0 and null texts, unlike a measured 0, which
    // is grade 5.
    const auto unknown =
        BandwidthJudgement::judge(std::numeric_limits<double>::quiet_NaN(), BandwidthJudgement::Direction::Download);
    EXPECT_EQ(unknown.value, 0u);
    EXPECT_TRUE(unknown.summary.isNull());
    EXPECT_TRUE(unknown.description.isNull());

    // The same 200 kbps gets different advice by direction, since upload also decides screen
    // sharing.
    EXPECT_EQ(BandwidthJudgement::judge(200, BandwidthJudgement::Direction::Upload).description,
              u"You will not be able to share your screen, and may experience choppy video and audio.");
    EXPECT_EQ(BandwidthJudgement::judge(200, BandwidthJudgement::Direction::Download).description,
              u"You will experience choppy video and audio.");
}

TEST(BandwidthJudgement, AdvisesByTheTableOfGradePairs)
{
    const QString a = u"Based on this speed test, you should not have any problems attending this meeting."_s;
    const QString c = u"Based on this speed test, you may experience intermittent choppy video and audio."_s;
    const QString d = u"Based on this speed test, you will experience choppy video and audio."_s;
    const QString f = u"Based on this speed test, it is unlikely that you be able to participate in this online "
                      u"meeting.  Please use a phone to call in."_s;
    const QString aCam = a + u" However, other attendees may experience poor quality should you share your camera."_s;
    const QString aNoCam = a + u" However, you will not be able to share your camera."_s;
    const QString cCam = c + u" Also, other attendees may experience poor quality should you share your camera."_s;
    const QString cNoCam = c + u" Also, you will not be able to share your camera. Please use a phone to call in."_s;
    const QString dCam = d + u" Also, other attendees may experience poor quality should you share your camera."_s;

    // Rows are the download grade and columns the upload grade, both from 1, hence the -1 below.
    // Download 4 with upload 5 reads table[3][4], the advice to phone in.
    const QString table[5][5] = {
        {a, a, aCam, aCam, aNoCam},
        {a, a, aCam, aCam, aNoCam},
        {c, c, cCam, cCam, cNoCam},
        {d, d, dCam, dCam, f},
        {f, f, f, f, f},
    };
    for (unsigned down = 1; down <= 5; ++down)
        for (unsigned up = 1; up <= 5; ++up)
            EXPECT_EQ(BandwidthJudgement::getUnifiedBandwidthJudgementDescription(down, up), table[down - 1][up - 1])
                << down << "/" << up;
    // Grade 0 on either side gives no advice at all.
    EXPECT_TRUE(BandwidthJudgement::getUnifiedBandwidthJudgementDescription(0, 1).isNull());
    EXPECT_TRUE(BandwidthJudgement::getUnifiedBandwidthJudgementDescription(3, 0).isNull());
}

class UploadTest : public testing_support::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // Completions are collected in a list, so a test can also tell that the event came only
        // once.
        model().messageTarget()->listen(MeetingEvent::BANDWIDTH_UPLOAD_TEST_COMPLETE,
                                        &listener,
                                        [this](const BusEvent &e) { completed.push_back(e.eventData()); });
    }
    // Answers the block in flight after `ms` milliseconds and `extraNs` nanoseconds.
    void answerAfter(qint64 ms, qint64 extraNs = 0)
    {
        // Time must move before ack, which ends the block's timing; the other way round the wait
        // would count towards the next block.
        scheduler.advance(ms);
        extra += extraNs;
        test.ack(amf::Value(1));
    }

    testing_support::FakeServerCalls calls;
    // Nanoseconds added on top of the scheduler's milliseconds. They accumulate, so the clock
    // never runs backwards between blocks.
    qint64 extra = 0;
    // The test's clock and its timers share one scheduler, so advancing it moves the measured time
    // and the deadline together.
    BandwidthDetect test{calls, scheduler, nullptr, [this] { return scheduler.now() * 1'000'000 + extra; }};
    QObject listener;
    std::vector<amf::Value> completed;
};

TEST_F(UploadTest, SendsOneFixedBlockAtATime)
{
    test.startUploadTest();
    ASSERT_EQ(calls.calls.size(), 1u);
    EXPECT_EQ(calls.calls[0].method, u"recData");
    EXPECT_FALSE(calls.calls[0].hasContext) << "the answer comes through ack, not the call";
    ASSERT_EQ(calls.calls[0].args.size(), 1u);
    const QByteArray block = calls.calls[0].args[0].bytesValue();
    ASSERT_EQ(block.size(), 16 * 1024);
    // Byte values stay within 0 to 99, and the second block must repeat the first exactly.
    EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](char b) { return b >= 0 && b < 100; }));
    answerAfter(100);
    ASSERT_EQ(calls.calls.size(), 2u);
    EXPECT_EQ(calls.calls[1].args[0].bytesValue(), block);
}

TEST_F(UploadTest, ElevenQuickAnswersMeasureTheMean)
{
    test.startUploadTest();
    for (int i = 0; i < 11; ++i)
        answerAfter(100);
    // The eleventh answer ends the test, so no twelfth block is sent.
    EXPECT_EQ(calls.calls.size(), 11u);
    EXPECT_TRUE(test.uploadTestFinished());
    EXPECT_NEAR(test.totalTestTime(), 1.1, 1e-9);
    // 16384 bytes in 0.1 s are 163840 bytes/s; times 8 / 1024 that is 1280 kbps.
    EXPECT_EQ(test.uploadBandwidth(), 1280);
    EXPECT_EQ(model().uploadBandwidth(), 1280);
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].toNumber(), 1280);
    EXPECT_EQ(BandwidthJudgement::judgeUploadBandwidth().summary, u"Grade: A+");
    answerAfter(100); // a late answer changes nothing
    EXPECT_EQ(calls.calls.size(), 11u);
    EXPECT_EQ(completed.size(), 1u);
}

TEST_F(UploadTest, EndsAtTheAnswerThatUsesUpTenSeconds)
{
    test.startUploadTest();
    answerAfter(4000);
    answerAfter(4000);
    // After two answers only 8 s are used, so a third block goes out; its answer passes ten
    // seconds and is still counted.
    answerAfter(4100); // 12.1 s summed
    EXPECT_EQ(calls.calls.size(), 3u);
    ASSERT_EQ(completed.size(), 1u);
    // samples 4096, 4096 and 3996.1 bytes/s: mean 4062.7 rounds to 4063, times 8 / 1024 is 31.7
    EXPECT_EQ(test.uploadBandwidth(), 31);
}

TEST_F(UploadTest, TimesBlocksFinerThanAMillisecond)
{
    test.startUploadTest();
    for (int i = 0; i < 11; ++i)
        answerAfter(0, 500'000); // half a millisecond each
    // 16384 bytes in 0.5 ms: 32768000 bytes/s, 256000 kbps
    EXPECT_EQ(test.uploadBandwidth(), 256000);
    // A clock that stands still makes the elapsed time exactly zero.
    BandwidthDetect sameTick(calls, scheduler, nullptr, [] { return qint64(0); });
    sameTick.startUploadTest();
    sameTick.ack(amf::Value(1)); // no time at all counts as a microsecond, not a division by zero
    // One answer does not finish the test, so the running sum is checked instead of the final
    // bandwidth.
    EXPECT_GT(sameTick.bw_sum(), 0);
}

TEST_F(UploadTest, ABlockNeverAnsweredEndsTheTestWhenItsTimeIsUp)
{
    test.startUploadTest();
    scheduler.advance(9999);
    EXPECT_TRUE(completed.empty());
    scheduler.advance(1);
    ASSERT_EQ(completed.size(), 1u);
    // With no sample to average, the result is 0 and completion is still announced, so a listener
    // is not left waiting.
    EXPECT_EQ(completed[0].toNumber(), 0);
    EXPECT_EQ(BandwidthJudgement::judgeUploadBandwidth().value, 5u);
}

TEST_F(UploadTest, ALostBlockAfterAnsweredOnesKeepsTheirMean)
{
    test.startUploadTest();
    answerAfter(3000);
    answerAfter(3000);
    // The deadline starts anew with each block: 6 s are already used, yet the lost one still gets
    // its full ten seconds.
    scheduler.advance(9999);
    EXPECT_TRUE(completed.empty());
    scheduler.advance(1);
    ASSERT_EQ(completed.size(), 1u);
    // two samples of 16384 / 3 bytes/s: 5461, 42 kbps
    EXPECT_EQ(completed[0].toNumber(), 42);
    // No timer is left behind that could end the test a second time.
    EXPECT_EQ(scheduler.pending(), 0);
}

} // namespace
