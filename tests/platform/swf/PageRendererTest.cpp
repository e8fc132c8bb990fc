// Off the interface thread, as the slide panel uses it: reading a deck, and
// pages drawn on the worker with their neighbours drawn ahead, a short queue.

#include "platform/swf/PageRenderer.h"
#include "platform/swf/BackgroundReader.h"
#include "platform/swf/Renderer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

namespace {

QByteArray reviewFile()
{
    QFile file(QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/slides/review.swf"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

std::shared_ptr<const swf::Document> review() { return swf::Document::parse(reviewFile()).document; }

// Runs the event loop until `done` or `ms` milliseconds have passed.
template <class Predicate>
bool waitFor(Predicate done, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

TEST(SwfPageRenderer, DrawsOnTheWorkerAndPreparesTheNeighbours)
{
    const auto document = review();
    swf::PageRenderer pages(document);
    QSignalSpy ready(&pages, &swf::PageRenderer::pageReady);
    EXPECT_EQ(pages.pageCount(), 6);
    EXPECT_EQ(pages.pageSize(320), QSize(320, 180));

    pages.request(3, 320);
    EXPECT_EQ(ready.count(), 0) << "never delivered from inside request()";
    ASSERT_TRUE(waitFor([&] { return ready.count() == 1; }));
    EXPECT_EQ(ready[0][0].toInt(), 3);
    EXPECT_EQ(ready[0][1].toInt(), 320);
    EXPECT_EQ(ready[0][2].value<QImage>(), swf::Renderer(document).render(3, 320));

    ASSERT_TRUE(waitFor([&] { return pages.isCached(2, 320) && pages.isCached(4, 320); }));
    EXPECT_EQ(ready.count(), 1) << "pages drawn ahead are not announced";
    EXPECT_FALSE(pages.isCached(4, 640));

    // The next page comes from the cache, still on a later turn of the loop.
    pages.request(4, 320);
    EXPECT_EQ(ready.count(), 1);
    ASSERT_TRUE(waitFor([&] { return ready.count() == 2; }));
    EXPECT_EQ(ready[1][0].toInt(), 4);
    EXPECT_EQ(ready[1][2].value<QImage>().size(), QSize(320, 180));
}

TEST(SwfPageRenderer, TheQueueIsShortAndTheNewestRequestsWin)
{
    swf::PageRenderer pages(review());
    QSignalSpy ready(&pages, &swf::PageRenderer::pageReady);
    // Page 1 goes to the worker at once; the rest wait, and the queue holds
    // the four newest requests, so page 2 is given up.
    for (int page = 1; page <= 6; ++page)
        pages.request(page, 200);
    ASSERT_TRUE(waitFor([&] { return ready.count() == 5; }));
    QList<int> delivered;
    for (const QList<QVariant> &signal : ready)
        delivered.append(signal[0].toInt());
    std::sort(delivered.begin(), delivered.end());
    EXPECT_EQ(delivered, QList<int>({1, 3, 4, 5, 6}));
    waitFor([] { return false; }, 300); // nothing else arrives
    EXPECT_EQ(ready.count(), 5);
}

TEST(SwfPageRenderer, IgnoresPagesThatAreNotThereAndDiesWithoutWaiting)
{
    auto pages = std::make_unique<swf::PageRenderer>(review());
    QSignalSpy ready(pages.get(), &swf::PageRenderer::pageReady);
    pages->request(0, 200);
    pages->request(7, 200);
    pages->request(1, 0);
    pages->request(1, swf::Renderer::maxWidth + 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(ready.count(), 0);

    // Gone while the worker draws: nothing is delivered to it, nothing crashes.
    pages->request(1, 1920);
    pages->request(2, 1920);
    QElapsedTimer timer;
    timer.start();
    pages.reset();
    EXPECT_LT(timer.elapsed(), 50) << "the destructor does not wait for the worker";
    waitFor([] { return false; }, 500);
}

TEST(SwfBackgroundReader, ReadsOffTheInterfaceThreadAndAnswersOnIt)
{
    QObject context;
    std::optional<swf::Document::Result> result;
    Qt::HANDLE answeredOn = nullptr;
    swf::readInBackground(reviewFile(), &context, [&](swf::Document::Result read) {
        result = std::move(read);
        answeredOn = QThread::currentThreadId();
    });
    EXPECT_FALSE(result) << "the answer comes later";
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_EQ(answeredOn, QThread::currentThreadId());
    ASSERT_TRUE(result->document);
    EXPECT_EQ(result->document->frameCount(), 6);

    bool failedCalled = false;
    swf::readInBackground("not a deck", &context, [&](const swf::Document::Result &read) {
        failedCalled = true;
        EXPECT_EQ(read.error, swf::Document::Error::Malformed);
    });
    EXPECT_TRUE(waitFor([&] { return failedCalled; }));
}

TEST(SwfBackgroundReader, SkipsTheAnswerWhenItsContextHasGone)
{
    bool called = false;
    auto context = std::make_unique<QObject>();
    swf::readInBackground(reviewFile(), context.get(), [&](const swf::Document::Result &) { called = true; });
    context.reset();
    waitFor([] { return false; }, 500);
    EXPECT_FALSE(called);
}

} // namespace
