/*
 * Builds the shared object as a non-connected member and relays its sync signal unchanged to this
 * store's listeners.
 */
#include "RemoteSlotStore.h"

namespace participants {

RemoteSlotStore::RemoteSlotStore(rtmp::Connection &connection, const QString &name, QObject *parent)
    : SlotStore(parent), m_object(connection, name, false, this)
{
    QObject::connect(&m_object, &rtmp::SharedObject::sync, this, &RemoteSlotStore::sync);
}

} // namespace participants
