// The amf3-dump tool as a user runs it: hex lines in, JSON lines out.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Closing the write channel gives the tool its end of input. Splitting output that ends in a
// newline leaves an empty last element, so callers check for at least the expected number of
// lines.
QList<QByteArray> dump(const QByteArray &input)
{
    QProcess tool;
    tool.start(QStringLiteral(VELMORA_BINARY_DIR "/bin/amf3-dump"), {});
    EXPECT_TRUE(tool.waitForStarted(5000));
    tool.write(input);
    tool.closeWriteChannel();
    EXPECT_TRUE(tool.waitForFinished(10000));
    EXPECT_EQ(tool.exitCode(), 0);
    return tool.readAllStandardOutput().split('\n');
}

TEST(Amf3Dump, PrintsEveryFixtureRowInItsNotation)
{
    QFile file(QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/amf3.tsv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Skips the first row, which is not used as a case.
    file.readLine();
    QByteArray input;
    QList<QJsonValue> expected;
    while (!file.atEnd()) {
        const QList<QByteArray> cells = file.readLine().trimmed().split('\t');
        input += cells[1] + '\n';
        // The brackets make a lone string or number a valid JSON document. Both sides are parsed,
        // so values are compared and not spacing.
        expected.append(QJsonDocument::fromJson("[" + cells[2] + "]").array().at(0));
    }
    const QList<QByteArray> lines = dump(input);
    ASSERT_GE(lines.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(QJsonDocument::fromJson("[" + lines[i] + "]").array().at(0), expected[i]) << lines[i].toStdString();
}

// Each bad line yields one error in its own place, and dump() still expects exit code 0. In 0401ff
// the value ends before ff, hence the one byte left over.
TEST(Amf3Dump, ReportsBadLinesAndGoesOn)
{
    const QList<QByteArray> lines = dump("0905\nzz\n0401ff\n12\n0601\n");
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[0], "error: the data ends inside a value");
    EXPECT_EQ(lines[1], "error: not hexadecimal");
    EXPECT_EQ(lines[2], "error: 1 bytes after the value");
    EXPECT_EQ(lines[3], "error: malformed value");
    EXPECT_EQ(lines[4], "\"\"");
}

} // namespace
