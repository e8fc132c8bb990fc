#pragma once

// Reads the one file part of a multipart/form-data body, as browsers and our
// client send an upload: its file name, as the sender gave it, and its bytes.

#include <QByteArray>
#include <QString>

#include <optional>

namespace service {

struct UploadedFile
{
    QString fileName; // the last path segment only
    QByteArray data;
};

// std::nullopt when the content type has no boundary, the body is cut short
// or no part carries a file name.
std::optional<UploadedFile> readUploadedFile(const QByteArray &contentType, const QByteArray &body);

} // namespace service
