// The swf-pages tool as a user runs it: a deck in, one picture a page out.

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Outcome
{
    int exitCode = -1;
    QByteArray output, errors;
};

// Leaves the exit code to the caller, unlike a helper that demands success, because some runs here
// are meant to fail. Output and errors stay separate so each can be checked alone.
Outcome swfPages(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(VELMORA_BINARY_DIR "/bin/swf-pages"), arguments);
    EXPECT_TRUE(tool.waitForFinished(30000));
    return {tool.exitCode(), tool.readAllStandardOutput(), tool.readAllStandardError()};
}

TEST(SwfPages, WritesEveryPageAtTheWidthAsked)
{
    QTemporaryDir dir;
    // Only the path is built here; the tool has to create the directory.
    const QString out = dir.filePath(QStringLiteral("pages"));
    const Outcome run =
        swfPages({QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/slides/shapes.swf"), QStringLiteral("480"), out});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.output, "3 pages\n");
    // The whole listing is compared, so a missing or an extra file fails.
    EXPECT_EQ(QDir(out).entryList(QDir::Files, QDir::Name),
              QStringList({QStringLiteral("1.png"), QStringLiteral("2.png"), QStringLiteral("3.png")}));
    // A width of 480 must give a height of 360, keeping this deck's 4:3 shape. An unreadable
    // picture loads as a null image with size 0 by 0 and fails too.
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(QImage(QDir(out).filePath(QString::number(page) + QStringLiteral(".png"))).size(), QSize(480, 360));
}

// Separates two kinds of failure: exit code 2 for unusable arguments, such as a width that is no
// number, and 1 for a deck that cannot be read.
TEST(SwfPages, SaysWhatIsWrong)
{
    QTemporaryDir dir;
    const Outcome usage = swfPages({QStringLiteral("deck.swf"), QStringLiteral("wide"), dir.path()});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_TRUE(usage.errors.contains("usage: swf-pages FILE WIDTH DIR"));

    const Outcome missing = swfPages({dir.filePath(QStringLiteral("none.swf")), QStringLiteral("100"), dir.path()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.errors.contains("none.swf")) << missing.errors.toStdString();

    // This file exists but is a PNG, so the error has to come from its content.
    const QString notADeck = QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/slides/review-1.png");
    const Outcome damaged = swfPages({notADeck, QStringLiteral("100"), dir.path()});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_TRUE(damaged.errors.contains("not a movie document")) << damaged.errors.toStdString();
}

} // namespace
