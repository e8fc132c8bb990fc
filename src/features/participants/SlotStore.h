#pragma once

// The slots of the attendee-list shared object as the feature reads and
// writes them. Live it is the remote shared object on the meeting's
// connection (RemoteSlotStore); tests hold the slots in memory. The model's
// plUserSharedObject refers to the one in use.

#include "platform/amf/Value.h"

#include <QObject>
#include <QString>

namespace session {
class PL_ModelLocator;
}

namespace participants {

class SlotStore : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // The slot's value; undefined when there is no such slot.
    virtual amf::Value slot(const QString &name) const = 0;
    // Writes the slot and sends it to the server, also when it holds the same value.
    virtual void writeSlot(const QString &name, const amf::Value &value) = 0;

    // The store that the model's plUserSharedObject refers to, or none.
    static SlotStore *of(const session::PL_ModelLocator &model);
};

} // namespace participants
