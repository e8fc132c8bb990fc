/*
 * Checks the log text that the model holds: lines count once createLog has run, take their time
 * from the fake clock and have passwords masked. The text belongs to one model, so a reset begins
 * a new one. Sending passes the whole text to the server and reports the outcome later, provided
 * the viewer still exists.
 */
#include "session/LogManager.h"
#include "SessionFixture.h"
#include "platform/device/LocalStore.h"
#include "session/LocalSharedObjectManager.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using session::LogManager;

namespace {

using Log = testing_support::SessionTest;

TEST_F(Log, DropsLinesUntilCreatedThenWritesDateTimeLevelCategoryMessage)
{
    LogManager::infoLog(u"too early"_s, u"Velmora"_s);
    EXPECT_EQ(model().applicationLog(), u"");

    LogManager::createLog();
    LogManager::createLog(); // once only: lines are not doubled
    LogManager::infoLog(u"main()"_s, u"Velmora"_s);
    // The clock stands at 12:00:00.000, so 1234 ms later the next lines read 12:00:01.234.
    scheduler.advance(1234);
    LogManager::errorLog(u"connect failed"_s, u"PL_NetConnection"_s);
    LogManager::debugLog(u"tick"_s, u"PL_ModelLocator"_s);
    // The calls pass the message first and the category second; the written line has them the
    // other way round.
    EXPECT_EQ(model().applicationLog(),
              u"2026-01-01 12:00:00.000 [INFO] Velmora main()\n"
              u"2026-01-01 12:00:01.234 [ERROR] PL_NetConnection connect failed\n"
              u"2026-01-01 12:00:01.234 [DEBUG] PL_ModelLocator tick\n");
}

TEST_F(Log, NeverWritesAPassword)
{
    LogManager::createLog();
    // Two key spellings and two separators are tried. The mask ends at the ampersand, so x=1 stays
    // readable.
    LogManager::infoLog(u"login user=ann password=hunter2&x=1, Pwd: s3cret"_s, u"ConnectionScreen"_s);
    const QString log = model().applicationLog();
    EXPECT_FALSE(log.contains(u"hunter2")) << log.toStdString();
    EXPECT_FALSE(log.contains(u"s3cret"));
    EXPECT_TRUE(log.contains(u"user=ann password=*****&x=1"));
}

TEST_F(Log, AFreshModelStartsAFreshLogWithTheStoreLoad)
{
    QTemporaryDir dir;
    LogManager::createLog();
    model().setMainLocalSharedObjectManager(
        new session::LocalSharedObjectManager(model(), device::LocalStore::open(u"pl_local"_s, dir.path())));
    LogManager::infoLog(u"before the close"_s, u"Velmora"_s);
    // The fresh model opens the store again and logs that load, so its log has one line while the
    // earlier line stays behind with the old model.
    session::PL_ModelLocator::resetModelAfterDisconnect();
    EXPECT_EQ(model().applicationLog(),
              u"2026-01-01 12:00:00.000 [INFO] LocalSharedObjectManager loadVarsFromLocalSO\n");
}

TEST_F(Log, SendsTheWholeLogAndReportsTheOutcome)
{
    LogManager::createLog();
    LogManager::infoLog(u"one"_s, u"A"_s);
    testing_support::FakeServerCalls calls;
    QObject viewer;
    QStringList reports;
    const auto report = [&](const QString &title, const QString &text) { reports << title + u": "_s + text; };

    // Sent twice, so that one call can be answered and the other failed.
    LogManager::sendApplicationLog(calls, &viewer, report);
    LogManager::sendApplicationLog(calls, &viewer, report);
    ASSERT_EQ(calls.calls.size(), 2u);
    EXPECT_EQ(calls.calls[0].method, u"client_storeLog");
    // Compared with the log as it is now, so sending must not have added a line.
    EXPECT_EQ(calls.calls[0].args, amf::Elements{amf::Value(model().applicationLog())});
    calls.answer(0, amf::Value::null());
    calls.fail(1,
               amf::Value::object({{u"code"_s, amf::Value(u"NetConnection.Call.Failed")},
                                   {u"description"_s, amf::Value(u"no such method")}}));
    EXPECT_EQ(reports,
              (QStringList{u"Success: Log was sent!"_s, u"Error: We couldn't send the log: no such method"_s}));

    {
        // Destroyed at the end of the block while the third call is still open.
        QObject closed;
        LogManager::sendApplicationLog(calls, &closed, report);
    }
    calls.answer(2, amf::Value::null());
    EXPECT_EQ(reports.size(), 2) << "the viewer has gone: no report";
}

} // namespace
