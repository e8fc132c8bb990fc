#pragma once

// A host for tests: it records the host commands and page calls the client
// makes, and the test invokes the client's callbacks as a page would.

#include "platform/device/HostBridge.h"

#include <QString>

#include <vector>

namespace testing_support {

class FakeHostBridge : public device::HostBridge
{
public:
    struct Message
    {
        QString name;
        amf::Elements args;
    };

    void command(const QString &name, const amf::Elements &args) override { commands.push_back({name, args}); }
    void callPage(const QString &name, const amf::Elements &args) override { pageCalls.push_back({name, args}); }

    std::vector<QString> commandNames() const
    {
        std::vector<QString> names;
        for (const Message &m : commands)
            names.push_back(m.name);
        return names;
    }

    std::vector<Message> commands;
    std::vector<Message> pageCalls;
};

} // namespace testing_support
