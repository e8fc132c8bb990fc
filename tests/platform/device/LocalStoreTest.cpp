/*
 * Writes values to a store, flushes it and opens it again to see what the file kept. While a store
 * has an owner, opening the same name in the same folder gives the same object with its unflushed
 * writes, so a test must drop its pointer before it can read from disk. Two tests go further: one
 * overwrites the file with damaged bytes, the other runs a separate writer program and kills it.
 * Each test has a temporary folder of its own, so no state passes between them.
 */
#include "platform/device/LocalStore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::StringLiterals;
using amf::Value;
using device::LocalStore;

namespace {

// A store read back from the file alone, as the next run of the client would.
std::shared_ptr<LocalStore> nextRun(std::shared_ptr<LocalStore> &store, const QString &dir)
{
    // The name is copied first because the caller's pointer, taken by reference, is null after the
    // reset. The caller must be the last owner; otherwise open() would hand back the living store
    // and the file would not be read.
    const QString name = store->name();
    store.reset();
    return LocalStore::open(name, dir);
}

TEST(LocalStore, KeepsEveryTypeAcrossRuns)
{
    QTemporaryDir dir;
    auto store = LocalStore::open(u"pl_local"_s, dir.path());
    const std::pair<QString, Value> values[] = {
        {u"text"_s, Value(u"medium")},
        {u"empty text"_s, Value(u"")},
        {u"integer"_s, Value(-1)},
        {u"large integer"_s, Value(1 << 30)},
        {u"fraction"_s, Value(0.25)},
        {u"boolean"_s, Value(false)},
        {u"date"_s, Value::date(1767268800000.0)},
        {u"array"_s, Value::array({Value(1), Value(u"two"), Value(true)})},
        {u"object"_s, Value::object({{u"a"_s, Value(1)}, {u"nested"_s, Value::object({{u"b"_s, Value(u"c")}})}})},
        {u"P_4711"_s, Value(true)},
    };
    for (const auto &[key, value] : values)
        store->setValue(key, value);
    ASSERT_TRUE(store->flush());

    auto again = nextRun(store, dir.path());
    for (const auto &[key, value] : values) {
        EXPECT_EQ(again->value(key), value) << key.toStdString();
        // AMF3 integers are signed and have 29 bits, so the largest is 2^28 - 1. The value 1 << 30
        // comes back as a double that still equals what was stored, while -1 keeps its integer
        // type.
        EXPECT_EQ(again->value(key).type(),
                  value.type() == Value::Type::Integer && value.toNumber() >= (1 << 28)
                      ? Value::Type::Double // beyond AMF3's integers
                      : value.type())
            << key.toStdString();
    }
    // Finds keys that were added or merged on the way, which the loop over the expected keys would
    // miss.
    EXPECT_EQ(again->keys().size(), qsizetype(std::size(values)));
}

TEST(LocalStore, NullRemovesAndUnflushedWritesStayInMemory)
{
    QTemporaryDir dir;
    auto store = LocalStore::open(u"pl_local"_s, dir.path());
    store->setValue(u"lastMeetingParams"_s, Value(u"velmora:eventKey=k"));
    // This is the state on disk for the rest of the test; the removal and the pending value after
    // it stay in memory.
    store->flush();
    store->setValue(u"lastMeetingParams"_s, Value::null());
    EXPECT_FALSE(store->contains(u"lastMeetingParams"_s));
    EXPECT_TRUE(store->value(u"lastMeetingParams"_s).isUndefined());
    store->setValue(u"pending"_s, Value(1));

    // A second owner of the same store sees the unflushed writes.
    EXPECT_EQ(LocalStore::open(u"pl_local"_s, dir.path()), store);
    // The pointers returned by these calls last only for their statements, so the test's own is
    // again the last one when nextRun() drops it.
    EXPECT_TRUE(LocalStore::open(u"pl_local"_s, dir.path())->contains(u"pending"_s));

    // Letting go of a store does not write it: the removed value is back and the pending one is
    // gone.
    auto again = nextRun(store, dir.path());
    EXPECT_EQ(again->value(u"lastMeetingParams"_s), Value(u"velmora:eventKey=k")) << "the removal was not flushed";
    EXPECT_FALSE(again->contains(u"pending"_s));
}

TEST(LocalStore, ANameNeverLeavesItsFolder)
{
    QTemporaryDir dir;
    auto store = LocalStore::open(u"../../etc/x"_s, dir.path());
    // The folder that holds the file must be the given one itself, neither a parent nor a
    // subfolder. The flush then shows that the changed name can be written.
    EXPECT_EQ(QFileInfo(store->filePath()).absolutePath(), QDir(dir.path()).absolutePath());
    EXPECT_TRUE(store->flush());
}

TEST(LocalStore, ADamagedFileReadsAsEmpty)
{
    QTemporaryDir dir;
    auto store = LocalStore::open(u"pl_local"_s, dir.path());
    store->setValue(u"CONNECTION_TYPE"_s, Value(u"high"));
    store->setValue(u"CAM_INDEX"_s, Value(2));
    ASSERT_TRUE(store->flush());
    const QString path = store->filePath();
    // Without this the opens below would return the store in memory, and the damaged bytes would
    // never be read.
    store.reset();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    file.close();
    const QByteArray damaged[] = {
        good.left(good.size() - 3),                 // cut short
        good.left(4),                               // header only
        QByteArray("not a store at all"),           // foreign
        good.left(4) + QByteArray::fromHex("0401"), // an integer, not an object
        good + QByteArray("trailing"),              // more than one value
        QByteArray(),                               // empty file
        good.left(4) + QByteArray::fromHex("0aff"), // nonsense after the header
    };
    for (const QByteArray &bytes : damaged) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        // Goes out of scope at the end of each round, so the next round reads its own bytes from
        // the file.
        auto again = LocalStore::open(u"pl_local"_s, dir.path());
        EXPECT_TRUE(again->keys().isEmpty()) << bytes.toHex().toStdString();
        again->setValue(u"fresh"_s, Value(1));
        EXPECT_TRUE(again->flush()) << "a damaged store can be written anew";
    }
}

// A writer is killed while it flushes, over and over: the file always holds
// one whole generation, never a mixture and never nothing.
TEST(LocalStore, AKillDuringAFlushLeavesTheOldOrTheNew)
{
    // All rounds share the folder, so each writer starts on the file that the last one left. It
    // counts from 1 again, so the generation may fall from one round to the next.
    QTemporaryDir dir;
    int lastSeen = 0;
    for (int round = 0; round < 8; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(LOCAL_STORE_WRITER), {dir.path()});
        ASSERT_TRUE(writer.waitForStarted(10'000));
        // Let it finish a few flushes, a different number each round, then kill it mid-stream.
        int flushed = 0;
        // Waits for 1, 2, 3 or 4 reports, depending on the round. At least one is needed: it
        // proves that a whole generation is on disk before the kill.
        while (flushed < 1 + round % 4) {
            ASSERT_TRUE(writer.waitForReadyRead(10'000)) << "the writer stopped flushing";
            while (writer.canReadLine()) {
                writer.readLine();
                ++flushed;
            }
        }
        ::kill(pid_t(writer.processId()), SIGKILL);
        // The process must be gone before the file is read, or it could still be writing.
        ASSERT_TRUE(writer.waitForFinished(10'000));

        auto store = LocalStore::open(u"crash"_s, dir.path());
        const int generation = store->value(u"generation"_s).toInt32();
        EXPECT_GE(generation, 1) << "round " << round;
        const QString payload = store->value(u"payload"_s).toString();
        // The letter follows from the generation, for example 'd' for 3, so a payload and a number
        // from two neighbouring generations would not match.
        EXPECT_EQ(payload, QString(512 * 1024, QChar(u'a' + generation % 26))) << "round " << round;
        lastSeen = generation;
    }
    EXPECT_GE(lastSeen, 1);
}

} // namespace
