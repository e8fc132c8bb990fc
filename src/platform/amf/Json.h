#pragma once

// A JSON notation for AMF values, for tools and tests: plain JSON where JSON
// has the type, and tagged objects where it has not ({"$undefined": true},
// {"$date": ms}, {"$bytes": hex}, {"$xml": text}, {"$xmldoc": text},
// {"$array": [...], "$assoc": {...}} for mixed arrays, "$class" for typed objects,
// {"$number": "NaN"} for numbers JSON cannot hold).

#include "platform/amf/Value.h"

#include <QJsonValue>

namespace amf {

QJsonValue toJson(const Value &value);

} // namespace amf
