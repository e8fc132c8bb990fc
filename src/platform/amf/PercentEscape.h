#pragma once

// The percent escape of ECMAScript's escape() and unescape(), in which
// recorded command scripts carry their texts: letters, digits and @*_+-./
// stay as they are, other UTF-16 units below 256 become %XX and the rest
// %uXXXX. Unescaping leaves a percent sign that begins neither form as it is.

#include <QString>

namespace amf {

QString percentEscape(QStringView text);
QString percentUnescape(QStringView text);

} // namespace amf
