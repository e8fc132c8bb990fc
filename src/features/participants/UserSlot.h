#pragma once

// How a participant record travels in its slot of the attendee-list shared
// object: the slot's name, reading a slot into a record and writing the
// record back over the slot's own record, keeping the keys it does not know.

#include "session/User.h"

#include <QString>

namespace participants {

class SlotStore;

namespace UserSlot {

// "52_object" for the participant 52.
QString slotName(double uniqueID);
// The participant id at the start of a slot name, before its first "_"; NaN when there is none.
double idOfSlot(QStringView slotName);
// A slot's record can be read when it is an object; other values are skipped.
bool isRecord(const amf::Value &slot);

// Takes the slot's values over, every field but partId; a missing key gives
// the field's empty value (NaN, false, absent). A value of the wrong type
// reads as missing. While loading, a priority above 10 reads as audience.
void setData(session::User &user, const amf::Value &slot);
// The priority the record takes from a slot (the loading rule).
double priorityOf(const amf::Value &slot);

// The slot's record with the 22 fields set from the record, in their order.
amf::Value withFields(const session::User &user, amf::Value record);
// Writes the record into its slot; false (and a log line) when the slot is not there.
bool updateUserOnServer(const session::User &user, SlotStore *store);

} // namespace UserSlot
} // namespace participants
