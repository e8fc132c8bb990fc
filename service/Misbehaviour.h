#pragma once

// How the service misbehaves on purpose, so that client tests can walk their
// error paths: refuse new connections, stall (read and answer nothing), or
// answer with rubbish. Dropping every open connection is a one-off request.

#include <QObject>
#include <QString>

#include <optional>

namespace service {

class Misbehaviour : public QObject
{
    Q_OBJECT
public:
    enum class Mode { Normal, Refuse, Stall, Rubbish };
    Q_ENUM(Mode)

    using QObject::QObject;

    static std::optional<Mode> parse(const QString &name);
    static QString name(Mode mode);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    void dropAll();

    // Bytes that no peer can read as anything: sent instead of answers.
    static QByteArray rubbish(qsizetype size = 64);

Q_SIGNALS:
    void modeChanged(service::Misbehaviour::Mode mode);
    void dropRequested();

private:
    Mode m_mode = Mode::Normal;
};

} // namespace service
