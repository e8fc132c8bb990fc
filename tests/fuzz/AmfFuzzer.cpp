// Throws bytes at both AMF readers; whatever reads must write and read back.

#include "platform/amf/Codec.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const bool amf3 : {false, true}) {
        amf::Reader reader(bytes);
        const auto value = amf3 ? reader.readAmf3() : reader.readAmf0();
        if (!value)
            continue;
        amf::Writer writer;
        amf3 ? writer.writeAmf3(*value) : writer.writeAmf0(*value);
        // What was written must read back. Writing may normalise once (duplicate
        // names, an ECMA array's numeric names), but then it must be stable.
        QByteArray previous = writer.data();
        for (int round = 0; round < 2; ++round) {
            amf::Reader again(previous);
            const auto back = amf3 ? again.readAmf3() : again.readAmf0();
            if (!back)
                std::abort();
            amf::Writer rewriter;
            amf3 ? rewriter.writeAmf3(*back) : rewriter.writeAmf0(*back);
            if (round == 1 && rewriter.data() != previous)
                std::abort();
            previous = rewriter.data();
        }
    }
    return 0;
}
