#pragma once

// A recorded meeting's command script: every slot change, meeting event and
// recording marker with its time on the recording's timeline, as the XML
// document that playback fetches. Values are written in their text forms,
// percent-escaped, with records spelt out as nested elements. One is read
// back to append to it.

#include "platform/amf/CommandScript.h"
#include "platform/amf/Value.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace service {

struct RecordedCommand
{
    double time = 0; // seconds on the recording's timeline
    QString name;
    amf::Value arguments;
    QString label; // an edited cue point's, else empty
};

namespace script {

using amf::script::kMaxBytes;
using amf::script::kMaxDepth;
using amf::script::kRoot;

// The escape the script's attributes use: letters, digits and @*_+-./ stay,
// other units below 256 become %XX, the rest %uXXXX.
QString escape(QStringView text);
QString unescape(QStringView text);

// The text form of a value: texts as they are, Booleans and numbers in
// their usual forms, a record as "[object Object]", a list as its elements' forms joined by ",".
QString textForm(const amf::Value &value);

QByteArray write(const QString &eventKey, const QString &sessionId, const std::vector<RecordedCommand> &commands);

// The commands of a script written by write(), read by the client's own
// reader; nothing (and `error` says why) for a document that is cut off, too
// big, too deep or has another root.
std::optional<std::vector<RecordedCommand>> read(const QByteArray &document, QString *error = nullptr);

} // namespace script
} // namespace service
