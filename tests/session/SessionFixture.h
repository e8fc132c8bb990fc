/*
 * Puts the process-wide model locator into a known state before a test and clears it afterwards,
 * with recording doubles in place of the outside world. configure() hands the locator the clock,
 * host hook and browser that the fixture owns, so a test can read back what the model did with
 * them. FakeServerCalls is not installed here: a test creates one itself and answers or fails the
 * recorded calls by index.
 */
#pragma once

// A fresh model for each test, on a manual clock, with the host parameters
// and host hook the test gives; every model is freed afterwards.

#include "FakeBrowser.h"
#include "ManualScheduler.h"
#include "session/LogManager.h"
#include "session/PL_ModelLocator.h"
#include "session/ServerCalls.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace testing_support {

// Records what the host hook is handed.
struct RecordingHost : session::HostCommandHook
{
    struct Command
    {
        QString name;
        amf::Elements args;
    };
    void command(const QString &name, const amf::Elements &args) override { commands.push_back({name, args}); }
    std::vector<Command> commands;
};

// A connection that records calls; the test answers them.
class FakeServerCalls : public QObject, public session::ServerCalls
{
    Q_OBJECT
    Q_INTERFACES(session::ServerCalls)
public:
    struct Call
    {
        QString method;
        QPointer<QObject> context;
        ResultHandler onResult;
        FaultHandler onFault;
        amf::Elements args;
        bool hasContext = false;
    };

    void call(const QString &method, QObject *context, ResultHandler onResult, FaultHandler onFault,
              amf::Elements args) override
    {
        // The QPointer turns null when the context is destroyed, so hasContext keeps whether one
        // was given at all.
        calls.push_back(
            {method, context, std::move(onResult), std::move(onFault), std::move(args), context != nullptr});
    }
    void answer(size_t index, const amf::Value &result)
    {
        Call &c = calls.at(index);
        // An answer reaches the handler only while the context object lives; a call made without a
        // context gets none either.
        if (c.context && c.onResult)
            c.onResult(result);
    }
    void fail(size_t index, const amf::Value &info)
    {
        Call &c = calls.at(index);
        if (c.context && c.onFault)
            c.onFault(info);
    }

    std::vector<Call> calls;
};

class SessionTest : public ::testing::Test
{
protected:
    void configure(std::optional<session::PL_RootVariableVO::HostParameters> host = std::nullopt)
    {
        // Old models go before the new configuration comes, so a test may call this midway, but
        // references taken from model() earlier are then dead.
        session::PL_ModelLocator::releaseAll();
        session::PL_ModelLocator::configure({&scheduler, std::move(host), hostHook, browser, {}});
    }
    void SetUp() override { configure(); }
    void TearDown() override
    {
        session::LogManager::dropLog();
        session::PL_ModelLocator::releaseAll();
        // The locator was given the address of `scheduler`, a member of this fixture, so an empty
        // configuration replaces it before the fixture is destroyed.
        session::PL_ModelLocator::configure({});
    }
    static session::PL_ModelLocator &model() { return *session::PL_ModelLocator::getInstance(); }

    ManualScheduler scheduler;
    std::shared_ptr<RecordingHost> hostHook = std::make_shared<RecordingHost>();
    std::shared_ptr<FakeBrowser> browser = std::make_shared<FakeBrowser>();
};

} // namespace testing_support
