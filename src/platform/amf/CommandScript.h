#pragma once

// Reads a command script, the XML document "recordedCommands" that lists
// timed, named values in document order. Arguments come back as texts,
// Booleans ("true" or "false" in any case) and records (nested "object" and
// "property" elements, behind the text "[object Object]"); numbers stay
// texts. A document that is too big, cut
// off, declares entities, nests too deeply or holds too many commands is
// refused with the reason; a command whose time is no number is logged and
// left out, so that it holds up none after it.

#include "platform/amf/Value.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace amf::script {

inline constexpr auto kRoot = "recordedCommands";
inline constexpr qsizetype kMaxBytes = 64 * 1024 * 1024;
inline constexpr int kMaxDepth = 32;
inline constexpr qsizetype kMaxCommands = 2'000'000;

struct Command
{
    double time = 0;             // seconds
    std::optional<QString> name; // none when the element has no name
    Value arguments;             // a text, a Boolean or a record
    QString label;               // "" when the command has none
};

struct Reading
{
    std::vector<Command> commands;
    bool ok = false;
    bool otherRoot = false; // a readable document that is no command script
    QString error;          // why, when not ok
    int skipped = 0;        // commands left out for a time that is no number
};

// `recordLists` names the commands whose argument is a list of records: its
// text holds "[object Object]" once a record, joined by commas.
Reading read(const QByteArray &document, const QSet<QString> &recordLists = {});

} // namespace amf::script
