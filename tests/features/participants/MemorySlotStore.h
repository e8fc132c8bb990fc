#pragma once

// The attendee-list shared object in memory: the test sets slots as the
// server would and reads what the client wrote.

#include "features/participants/SlotStore.h"

#include <QHash>

#include <vector>

namespace testing_support {

class MemorySlotStore : public participants::SlotStore
{
    Q_OBJECT
public:
    using SlotStore::SlotStore;
    amf::Value slot(const QString &name) const override { return slots.value(name); }
    void writeSlot(const QString &name, const amf::Value &value) override
    {
        slots.insert(name, value);
        writes.push_back(name);
    }

    QHash<QString, amf::Value> slots;
    std::vector<QString> writes;
};

} // namespace testing_support
