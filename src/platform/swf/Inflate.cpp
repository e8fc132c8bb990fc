/*
 * Unpacks zlib and raw LZMA data held in memory, in one call each, into a fresh buffer. Both
 * functions run their decoder against an output buffer of limited size, count what it produced and
 * cut the buffer to that count. Bytes unpacked before a stream broke off are therefore still
 * returned, and the status alone tells complete output from partial.
 */
#include "platform/swf/Inflate.h"

#include <lzma.h>
#include <zlib.h>

#include <algorithm>

namespace swf {

Inflated inflateZlib(QByteArrayView input, qsizetype maxSize, qsizetype sizeHint)
{
    Inflated result;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        result.status = InflateStatus::Damaged;
        return result;
    }
    result.data.resize(std::clamp<qsizetype>(sizeHint, 4096, std::max<qsizetype>(maxSize, 1)));
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.data()));
    stream.avail_in = uInt(input.size());
    qsizetype produced = 0;
    for (;;) {
        // The buffer doubles until it reaches maxSize: with no hint and a cap of 10000 it goes
        // 4096, 8192, 10000. Growing it here keeps avail_out above zero for the call below.
        if (produced == result.data.size()) {
            if (produced >= maxSize) {
                // Full: the stream must end here, or it is larger than allowed.
                unsigned char probe = 0;
                stream.next_out = &probe;
                stream.avail_out = 1;
                // One spare byte settles it: a stream of exactly maxSize bytes ends with the probe
                // untouched, while one byte more fills it and gives TooLarge.
                const int rc = inflate(&stream, Z_NO_FLUSH);
                result.status =
                    rc == Z_STREAM_END && stream.avail_out == 1 ? InflateStatus::Ok : InflateStatus::TooLarge;
                break;
            }
            result.data.resize(std::min(maxSize, produced * 2));
        }
        stream.next_out = reinterpret_cast<Bytef *>(result.data.data() + produced);
        stream.avail_out = uInt(result.data.size() - produced);
        const int rc = inflate(&stream, Z_NO_FLUSH);
        produced = result.data.size() - stream.avail_out;
        if (rc == Z_STREAM_END)
            break;
        // No progress was possible and the input is used up, so the stream stopped before its end.
        if (rc == Z_BUF_ERROR && stream.avail_in == 0) {
            result.status = InflateStatus::Truncated;
            break;
        }
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            result.status = InflateStatus::Damaged;
            break;
        }
    }
    inflateEnd(&stream);
    result.data.truncate(produced);
    return result;
}

Inflated inflateLzma(QByteArrayView properties, QByteArrayView input, qsizetype size)
{
    Inflated result;
    if (properties.size() != 5 || size < 0) {
        result.status = InflateStatus::Damaged;
        return result;
    }
    // The "alone" format is the same stream behind a header of the properties
    // and the unpacked size.
    QByteArray header(properties.data(), 5);
    // Lowest byte first: a size of 300 becomes 2C 01 and six zero bytes, for a header of 13 bytes
    // in all.
    for (int i = 0; i < 8; ++i)
        header.append(char((quint64(size) >> (8 * i)) & 0xFF));

    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_decoder(&stream, quint64(512) << 20) != LZMA_OK) {
        result.status = InflateStatus::Damaged;
        return result;
    }
    result.data.resize(size);
    stream.next_out = reinterpret_cast<uint8_t *>(result.data.data());
    stream.avail_out = size_t(size);
    lzma_ret rc = LZMA_OK;
    // The decoder keeps its state between calls, so header and data are fed in turn without being
    // joined in a new buffer.
    for (QByteArrayView part : {QByteArrayView(header), input}) {
        stream.next_in = reinterpret_cast<const uint8_t *>(part.data());
        stream.avail_in = size_t(part.size());
        rc = lzma_code(&stream, LZMA_RUN);
        if (rc != LZMA_OK)
            break;
    }
    if (rc == LZMA_OK)
        rc = lzma_code(&stream, LZMA_FINISH);
    const qsizetype produced = size - qsizetype(stream.avail_out);
    lzma_end(&stream);
    // LZMA_OK and LZMA_BUF_ERROR are not damage in themselves: the byte count decides, so full
    // output passes and short output is Truncated.
    if (rc == LZMA_MEMLIMIT_ERROR)
        result.status = InflateStatus::TooLarge;
    else if (rc != LZMA_STREAM_END && rc != LZMA_OK && rc != LZMA_BUF_ERROR)
        result.status = InflateStatus::Damaged;
    else if (produced < size)
        result.status = InflateStatus::Truncated;
    result.data.truncate(produced);
    return result;
}

} // namespace swf
