// amf3-dump: reads one hex-encoded AMF3 value a line and prints one JSON value
// a line in the tagged notation of platform/amf/Json.h, or "error: ...".

#include "platform/amf/Codec.h"
#include "platform/amf/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

QByteArray jsonLine(const QJsonValue &v)
{
    // QJsonDocument holds only arrays and objects: wrap, then strip the brackets.
    const QByteArray wrapped = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1) {
        std::fputs("usage: amf3-dump < hex-lines\n"
                   "Reads one hex-encoded AMF3 value a line; prints one JSON value a line.\n",
                   argc == 2 && std::string(argv[1]) == "--help" ? stdout : stderr);
        return argc == 2 && std::string(argv[1]) == "--help" ? 0 : 2;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        const QByteArray text = QByteArray::fromStdString(line).trimmed();
        if (text.isEmpty())
            continue;
        const QByteArray bytes = QByteArray::fromHex(text);
        const bool isHex = !text.isEmpty() && text.size() % 2 == 0 && bytes.toHex() == text.toLower();
        if (!isHex) {
            std::cout << "error: not hexadecimal\n";
            continue;
        }
        amf::Reader reader(bytes);
        const auto value = reader.readAmf3();
        if (!value) {
            std::cout << "error: " << amf::errorText(reader.error()) << '\n';
        } else if (!reader.atEnd()) {
            std::cout << "error: " << reader.remaining() << " bytes after the value\n";
        } else {
            std::cout << jsonLine(amf::toJson(*value)).toStdString() << '\n';
        }
        std::cout.flush();
    }
    return 0;
}
