/*
 * Pulls the first named file out of a multipart body held whole in memory. readUploadedFile takes
 * the boundary from the content type through parameter, then walks from one delimiter to the next
 * and uses parameter again on each part's Content-Disposition header. Parts with no file name are
 * passed over, and framing that breaks off before a file is found ends the search with nothing.
 */
#include "MultipartForm.h"

#include <QList>

namespace service {
namespace {

// The value of `key` in a header such as `form-data; name="file"; filename="a.pdf"`.
std::optional<QByteArray> parameter(QByteArrayView header, QByteArrayView key)
{
    for (QByteArrayView field : header.toByteArray().split(';')) {
        field = field.trimmed();
        const qsizetype eq = field.indexOf('=');
        if (eq < 0 || field.first(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0)
            continue;
        QByteArrayView value = field.sliced(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.sliced(1, value.size() - 2);
        QByteArray unquoted;
        // A backslash keeps the character after it, so a\"b gives a"b; one at the very end stays
        // as it is.
        for (qsizetype i = 0; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size())
                ++i;
            unquoted += value[i];
        }
        return unquoted;
    }
    return std::nullopt;
}

} // namespace

std::optional<UploadedFile> readUploadedFile(const QByteArray &contentType, const QByteArray &body)
{
    if (!contentType.trimmed().toLower().startsWith("multipart/form-data"))
        return std::nullopt;
    const std::optional<QByteArray> boundary = parameter(contentType, "boundary");
    // An empty boundary would leave a bare "--" as the delimiter, which the data itself could well
    // contain.
    if (!boundary || boundary->isEmpty() || boundary->size() > 200)
        return std::nullopt;
    const QByteArray delimiter = "--" + *boundary;

    qsizetype at = body.indexOf(delimiter);
    while (at >= 0) {
        qsizetype partStart = at + delimiter.size();
        if (body.mid(partStart, 2) == "--")
            return std::nullopt; // the closing delimiter: no file part came
        if (body.mid(partStart, 2) != "\r\n")
            return std::nullopt;
        partStart += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", partStart);
        if (headersEnd < 0)
            return std::nullopt;
        // The line break before a delimiter belongs to the delimiter, so it is searched for too
        // and stays out of the file's bytes.
        const qsizetype next = body.indexOf(QByteArray("\r\n" + delimiter), headersEnd + 4);
        if (next < 0)
            return std::nullopt;

        std::optional<QByteArray> fileName;
        for (const QByteArray &line : body.sliced(partStart, headersEnd - partStart).split('\n')) {
            const QByteArray header = line.trimmed();
            if (header.toLower().startsWith("content-disposition:"))
                fileName = parameter(header.sliced(header.indexOf(':') + 1), "filename");
        }
        if (fileName && !fileName->isEmpty()) {
            QString name = QString::fromUtf8(*fileName);
            // With no separator both searches give -1 and the whole name is kept; dir/a.pdf gives
            // a.pdf.
            name = name.sliced(std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1);
            if (name.isEmpty())
                return std::nullopt;
            return UploadedFile{name, body.sliced(headersEnd + 4, next - headersEnd - 4)};
        }
        // Steps over the line break, so that at stands on the delimiter again, as after the first
        // search.
        at = next + 2;
    }
    return std::nullopt;
}

} // namespace service
