/*
 * Passes slot reads and writes straight to one owned shared object, without a cache of its own;
 * the constructor does not connect it, so the owner calls connect() when ready.
 */
#pragma once

// The attendee-list shared object on the meeting's connection, as a SlotStore.

#include "SlotStore.h"
#include "platform/rtmp/SharedObject.h"

#include <memory>

namespace rtmp {
class Connection;
}

namespace participants {

class RemoteSlotStore : public SlotStore
{
    Q_OBJECT
public:
    RemoteSlotStore(rtmp::Connection &connection, const QString &name, QObject *parent = nullptr);

    amf::Value slot(const QString &name) const override { return m_object.property(name); }
    void writeSlot(const QString &name, const amf::Value &value) override { m_object.setProperty(name, value); }

    // Hides QObject::connect within this class, which is why the constructor spells that one out.
    bool connect() { return m_object.connect(); }
    rtmp::SharedObject &object() { return m_object; }

Q_SIGNALS:
    void sync(const std::vector<rtmp::SharedObject::Change> &changes);

private:
    rtmp::SharedObject m_object;
};

} // namespace participants
