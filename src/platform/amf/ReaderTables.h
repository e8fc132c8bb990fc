#pragma once

// The Reader's reference tables, shared by its two halves. An entry of an
// object table is empty while its value is still being read, so that a
// reference to it (a cycle) is refused.

#include "platform/amf/Codec.h"

#include <optional>
#include <vector>

namespace amf {

struct Reader::Tables
{
    struct Traits
    {
        QString className;
        std::vector<QString> sealed;
        bool dynamic = false;
        bool externalizable = false;
    };

    std::vector<QString> strings;
    std::vector<std::optional<Value>> objects;
    std::vector<Traits> traits;
    std::vector<std::optional<Value>> amf0Objects;
};

} // namespace amf
