/*
 * Opens a movie file: checks the signature, unpacks the body where needed, reads the stage and
 * frame rate, and hands the remaining tags to DocumentReader, which fills in the document. The
 * document is attached to the result only once everything has succeeded, so a failure carries
 * none. The lookups at the top then serve renderers from the finished dictionary.
 */
#include "platform/swf/Document.h"

#include "platform/swf/BitReader.h"
#include "platform/swf/DocumentReader.h"
#include "platform/swf/Inflate.h"
#include "platform/swf/Logging.h"

using namespace Qt::StringLiterals;

namespace swf {

namespace {

Document::Result failure(Document::Error error, QString message) { return {nullptr, error, std::move(message)}; }

Document::Result failure(InflateStatus status)
{
    switch (status) {
    case InflateStatus::Truncated:
        return failure(Document::Error::Truncated, u"the compressed data ends early"_s);
    case InflateStatus::TooLarge:
        return failure(Document::Error::TooLarge, u"the document unpacks to more than allowed"_s);
    default:
        // Callers come here only with a status other than Ok, so the rest counts as damage.
        return failure(Document::Error::Malformed, u"the compressed data is damaged"_s);
    }
}

} // namespace

const Character *Document::character(quint16 id) const
{
    const auto found = m_characters.find(id);
    return found == m_characters.end() ? nullptr : &found->second;
}

QImage Document::bitmap(quint16 id) const
{
    const Picture picture = m_bitmaps.value(id);
    if (!picture.plain.isNull() || picture.bordered.isNull())
        return picture.plain;
    // prepareForDrawing() may have dropped the plain picture to save memory; cutting one pixel off
    // each side of the bordered one restores it. An unknown id has neither and returns above.
    return picture.bordered.copy(1, 1, picture.bordered.width() - 2, picture.bordered.height() - 2);
}

QImage Document::borderedBitmap(quint16 id) const { return m_bitmaps.value(id).bordered; }

Document::Result Document::parse(QByteArrayView file, const Limits &limits)
{
    if (file.size() < 8) {
        // Too short for a header, but "CW" could still be the start of a document and so counts as
        // truncated, as does an empty file.
        const bool prefix = QByteArrayView("FWS").startsWith(file.first(std::min<qsizetype>(file.size(), 3))) ||
            QByteArrayView("CWS").startsWith(file.first(std::min<qsizetype>(file.size(), 3))) ||
            QByteArrayView("ZWS").startsWith(file.first(std::min<qsizetype>(file.size(), 3)));
        return prefix ? failure(Error::Truncated, u"the file ends inside its header"_s)
                      : failure(Error::Malformed, u"not a movie document"_s);
    }
    const QByteArrayView signature = file.first(3);
    BitReader header(file.sliced(3, 5));
    const int version = header.u8();
    const quint32 declaredLength = header.u32();

    // The constructor is private, which make_shared could not call.
    std::shared_ptr<Document> document(new Document);
    document->m_version = version;
    document->m_limits = limits;
    QByteArray unpacked;
    QByteArrayView body;
    if (signature == "FWS") {
        body = file.sliced(8);
    } else if (signature == "CWS") {
        // The declared length is only a hint for the buffer here, capped by the limit so that a
        // false one cannot ask for more.
        const qsizetype hint = std::min<qsizetype>(qsizetype(declaredLength), limits.maxBytes);
        Inflated inflated = inflateZlib(file.sliced(8), limits.maxBytes, hint);
        if (inflated.status != InflateStatus::Ok)
            return failure(inflated.status);
        unpacked = std::move(inflated.data);
        // `body` points into `unpacked`, which therefore has to be declared outside this branch
        // and stay alive until the tags are read.
        body = unpacked;
        document->m_compressed = true;
    } else if (signature == "ZWS") {
        // 8 header bytes, 4 more that are stepped over, and 5 of LZMA properties come before the
        // packed data.
        if (file.size() < 17)
            return failure(Error::Truncated, u"the file ends inside its header"_s);
        if (declaredLength < 8 || qsizetype(declaredLength) - 8 > limits.maxBytes)
            return failure(Error::TooLarge, u"the document unpacks to more than allowed"_s);
        // The declared length includes the 8 header bytes, which are not packed: 1008 means 1000
        // bytes to unpack.
        Inflated inflated = inflateLzma(file.sliced(12, 5), file.sliced(17), qsizetype(declaredLength) - 8);
        if (inflated.status != InflateStatus::Ok)
            return failure(inflated.status);
        unpacked = std::move(inflated.data);
        body = unpacked;
        document->m_compressed = true;
    } else {
        return failure(Error::Malformed, u"not a movie document"_s);
    }

    BitReader stage(body);
    document->m_stage = stage.rect();
    document->m_frameRate = stage.fixed8();
    stage.u16(); // frame count: the shown frames tell
    if (stage.failed())
        return failure(Error::Truncated, u"the file ends inside its header"_s);
    if (document->m_stage.width() <= 0 || document->m_stage.height() <= 0)
        return failure(Error::Malformed, u"the stage has no area"_s);

    DocumentReader reader(*document, limits);
    // The last read was of whole bytes, so position() is exactly where the first tag starts.
    Result result = reader.readTags(body.sliced(stage.position()));
    if (result.error != Error::None)
        return result;
    if (document->m_frames.empty())
        return failure(Error::Malformed, u"the document has no pages"_s);
    qCDebug(lcSwf) << "read version" << version << "with" << document->m_frames.size() << "frames";
    result.document = std::move(document);
    return result;
}

} // namespace swf
