#pragma once

// A host that is the program which started the client: one JSON object a
// line, host commands and function calls out on one file, callbacks in on
// another (standard output and input). Lines that are not JSON objects, name
// no callback or run too long are logged and skipped.

#include "platform/device/HostBridge.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>
#include <QObject>

#include <memory>

class QSocketNotifier;

namespace device {

class JsonLineHostBridge final : public QObject, public HostBridge
{
    Q_OBJECT
public:
    static constexpr qsizetype kMaxLine = 64 * 1024;

    // Reads callbacks from `inputFd` and writes to `outputFd`; both stay open.
    JsonLineHostBridge(int inputFd, int outputFd, QObject *parent = nullptr);
    ~JsonLineHostBridge() override;

    void command(const QString &name, const amf::Elements &args) override;
    void callPage(const QString &name, const amf::Elements &args) override;

    // Bytes from the host as they came, cut anywhere: each whole line counts.
    void takeBytes(QByteArrayView bytes);
    // One line from the host, without its line end.
    void takeLine(const QByteArray &line);

    static QJsonValue toJson(const amf::Value &value, int depth = 0);
    static amf::Value fromJson(const QJsonValue &value);

private:
    void readable();
    void write(const char *kind, const QString &name, const amf::Elements &args);

    int m_outputFd;
    int m_inputFd;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QByteArray m_pending;
    bool m_skippingLongLine = false;
};

} // namespace device
