/*
 * Speaks with the host in lines of JSON over two file descriptors. Outgoing commands and calls
 * both go through write(), which sends one object and its line end. Incoming bytes go from the
 * notifier to readable(), then takeBytes(), which gathers them in m_pending until a line ends,
 * then takeLine(), which invokes the named callback on the same thread. toJson() and fromJson()
 * convert the values at the two ends, and they are not mirror images: structures go out as JSON
 * but come in as text.
 */
#include "platform/device/JsonLineHostBridge.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcHostBridge, "velmora.device.host")

namespace device {

namespace {
// The top value has depth 0, so values down to depth 16 are written and anything at depth 17
// becomes null. This bounds the recursion in toJson().
constexpr int kMaxDepth = 16;
}

JsonLineHostBridge::JsonLineHostBridge(int inputFd, int outputFd, QObject *parent)
    : QObject(parent), m_outputFd(outputFd), m_inputFd(inputFd)
{
    // The interface thread never waits for the host to speak.
    const int flags = ::fcntl(inputFd, F_GETFL);
    // The flags are read first so that the others stay set. readable() depends on this one: it
    // reads until read() fails, and on a blocking descriptor that last read would stall the
    // thread.
    if (flags >= 0)
        ::fcntl(inputFd, F_SETFL, flags | O_NONBLOCK);
    m_notifier = std::make_unique<QSocketNotifier>(inputFd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &JsonLineHostBridge::readable);
}

// Defined here because the header only forward-declares QSocketNotifier, and unique_ptr needs the
// full type to delete it.
JsonLineHostBridge::~JsonLineHostBridge() = default;

void JsonLineHostBridge::command(const QString &name, const amf::Elements &args) { write("command", name, args); }

void JsonLineHostBridge::callPage(const QString &name, const amf::Elements &args) { write("call", name, args); }

void JsonLineHostBridge::write(const char *kind, const QString &name, const amf::Elements &args)
{
    QJsonArray list;
    for (const amf::Value &arg : args)
        list.append(toJson(arg));
    // command("resize", [640, 480]) gives {"args":[640,480],"command":"resize"}. JSON escapes line
    // breaks inside strings and the compact form adds none, so the only raw line break is the one
    // appended below.
    QByteArray line =
        QJsonDocument(QJsonObject{{QLatin1StringView(kind), name}, {u"args"_s, list}}).toJson(QJsonDocument::Compact);
    line.append('\n');
    qsizetype done = 0;
    // write() may take only part of the line; the loop goes on from the first byte not yet taken.
    while (done < line.size()) {
        const ssize_t n = ::write(m_outputFd, line.constData() + done, size_t(line.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            qCWarning(lcHostBridge) << "the host does not take" << kind << name;
            return;
        }
        done += n;
    }
}

void JsonLineHostBridge::readable()
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_inputFd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return; // nothing more for now
        if (n == 0) {
            qCInfo(lcHostBridge) << "the host closed its side";
            // At end of file the descriptor stays readable, so an enabled notifier would fire
            // again and again.
            m_notifier->setEnabled(false);
            return;
        }
        takeBytes(QByteArrayView(buffer, n));
    }
}

void JsonLineHostBridge::takeBytes(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (c == '\n') {
            if (!m_skippingLongLine)
                takeLine(m_pending);
            // Reached for skipped lines too: the line end closes the bad line, and the next one
            // starts afresh.
            m_pending.clear();
            m_skippingLongLine = false;
        } else if (!m_skippingLongLine) {
            // A line of exactly 65536 bytes still passes; one more byte drops what was gathered,
            // and the rest is ignored up to the line end. m_pending therefore never outgrows
            // kMaxLine.
            if (m_pending.size() >= kMaxLine) {
                qCWarning(lcHostBridge) << "skipping a host line longer than" << kMaxLine << "bytes";
                m_pending.clear();
                m_skippingLongLine = true;
            } else {
                m_pending.append(c);
            }
        }
    }
}

void JsonLineHostBridge::takeLine(const QByteArray &line)
{
    if (line.trimmed().isEmpty())
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    // Valid JSON of another kind, such as [1], also ends here, but without a parse error, hence
    // the two texts.
    if (!document.isObject()) {
        qCWarning(lcHostBridge) << "skipping a host line that is no JSON object:"
                                << (error.error != QJsonParseError::NoError ? error.errorString() : u"not an object"_s);
        return;
    }
    const QJsonObject object = document.object();
    // A missing name or one that is not a string gives an empty string and is refused below.
    const QString name = object.value(u"callback").toString();
    if (name.isEmpty()) {
        qCWarning(lcHostBridge) << "skipping a host line that names no callback";
        return;
    }
    // {"callback":"seek","argument":5} invokes "seek" with the double 5. Without "argument" the
    // callback still runs, with an undefined value.
    if (!invoke(name, fromJson(object.value(u"argument"))))
        qCInfo(lcHostBridge) << "no callback" << name << "is registered; skipped";
}

QJsonValue JsonLineHostBridge::toJson(const amf::Value &value, int depth)
{
    if (depth > kMaxDepth)
        return QJsonValue::Null;
    switch (value.type()) {
    case amf::Value::Type::Undefined:
    case amf::Value::Type::Null:
        return QJsonValue::Null;
    case amf::Value::Type::Boolean:
        return value.boolValue();
    case amf::Value::Type::Integer:
    case amf::Value::Type::Double:
    // JSON has one number type and no dates, so the host cannot tell a date from a plain number.
    case amf::Value::Type::Date:
        return value.toNumber();
    case amf::Value::Type::Array: {
        QJsonArray list;
        for (const amf::Value &element : value.elements())
            list.append(toJson(element, depth + 1));
        return list;
    }
    case amf::Value::Type::Object: {
        QJsonObject object;
        for (const amf::Member &member : value.members())
            object.insert(member.key, toJson(member.value, depth + 1));
        return object;
    }
    default:
        return value.toString();
    }
}

amf::Value JsonLineHostBridge::fromJson(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double:
        return value.toDouble();
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Null:
        return amf::Value::null();
    case QJsonValue::Array:
    case QJsonValue::Object:
        // Callbacks take one text or number; a structure reaches them as its JSON text.
        return QString::fromUtf8(value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                                 : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    // Undefined, which is what an absent object member reads as.
    default:
        return {};
    }
}

} // namespace device
