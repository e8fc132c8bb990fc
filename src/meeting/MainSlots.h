#pragma once

// Reading and writing the main shared object's slots from the meeting screen,
// through the model's proxy; absent object or slot reads as undefined.

#include "platform/amf/Value.h"

#include <QString>
#include <QUrl>

namespace meeting {

amf::Value mainSlot(QStringView name);
// Writes a slot of the main shared object; nothing when there is none.
void setMainSlot(const QString &name, const amf::Value &value);
// A slot's value as text; a slot of any other type than text reads as empty.
QString mainSlotText(QStringView name);

// The address of a picture given from outside: only http and https are fetched.
QUrl outsidePictureAddress(const QString &text);

} // namespace meeting
