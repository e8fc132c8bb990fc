#pragma once

// Observable fields for the session's records. Every field is a Q_PROPERTY
// whose setter notifies only when a different value is assigned: its own
// NOTIFY signal for bindings, and the class's fieldChanged(name, old, new)
// for observers that follow every field at once. A class that uses these
// macros declares `void fieldChanged(const QString &, const QVariant &,
// const QVariant &)` among its signals.

#include "platform/amf/Value.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <cmath>
#include <utility>

namespace session {

// Whether assigning `b` over `a` changes nothing. A null text ("none") differs
// from an empty one, and NaN counts as the same as NaN so that an unknown
// number assigned again stays quiet.
template <typename T>
bool sameValue(const T &a, const T &b)
{
    return a == b;
}

inline bool sameValue(const QString &a, const QString &b) { return a.isNull() == b.isNull() && a == b; }

inline bool sameValue(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

inline bool sameValue(const QDateTime &a, const QDateTime &b)
{
    return a.isValid() == b.isValid() && (!a.isValid() || a.toMSecsSinceEpoch() == b.toMSecsSinceEpoch());
}

} // namespace session

// A value field: VELMORA_FIELD(double, avgPing, setAvgPing, 0)
#define VELMORA_FIELD(Type, name, setter, ...)                                                                         \
    Q_PROPERTY(Type name READ name WRITE setter NOTIFY name##Changed)                                                  \
public:                                                                                                                \
    Type name() const { return m_##name; }                                                                             \
    void setter(const Type &value)                                                                                     \
    {                                                                                                                  \
        if (::session::sameValue(m_##name, value))                                                                     \
            return;                                                                                                    \
        const Type old = std::exchange(m_##name, value);                                                               \
        Q_EMIT name##Changed();                                                                                        \
        Q_EMIT fieldChanged(QStringLiteral(#name), QVariant::fromValue(old), QVariant::fromValue(m_##name));           \
    }                                                                                                                  \
    Q_SIGNAL void name##Changed();                                                                                     \
                                                                                                                       \
private:                                                                                                               \
    Type m_##name{__VA_ARGS__};

// A reference to an object that somebody else owns (a view, the connection):
// held weakly, so it reads as null once that object has gone.
#define VELMORA_REF(name, setter)                                                                                      \
    Q_PROPERTY(QObject *name READ name WRITE setter NOTIFY name##Changed)                                              \
public:                                                                                                                \
    QObject *name() const { return m_##name.data(); }                                                                  \
    void setter(QObject *value)                                                                                        \
    {                                                                                                                  \
        if (m_##name == value)                                                                                         \
            return;                                                                                                    \
        QObject *old = std::exchange(m_##name, value).data();                                                          \
        Q_EMIT name##Changed();                                                                                        \
        Q_EMIT fieldChanged(QStringLiteral(#name), QVariant::fromValue(old), QVariant::fromValue(value));              \
    }                                                                                                                  \
    Q_SIGNAL void name##Changed();                                                                                     \
                                                                                                                       \
private:                                                                                                               \
    QPointer<QObject> m_##name;

// An object that the record keeps alive (a manager): assigning one makes this
// record its parent; the one it replaces is released (see releaseOwned).
#define VELMORA_OWNED(name, setter)                                                                                    \
    Q_PROPERTY(QObject *name READ name WRITE setter NOTIFY name##Changed)                                              \
public:                                                                                                                \
    QObject *name() const { return m_##name.data(); }                                                                  \
    void setter(QObject *value)                                                                                        \
    {                                                                                                                  \
        if (m_##name == value)                                                                                         \
            return;                                                                                                    \
        QObject *old = std::exchange(m_##name, value).data();                                                          \
        if (value)                                                                                                     \
            value->setParent(this);                                                                                    \
        Q_EMIT name##Changed();                                                                                        \
        Q_EMIT fieldChanged(QStringLiteral(#name), QVariant::fromValue(old), QVariant::fromValue(value));              \
        releaseOwned(old);                                                                                             \
    }                                                                                                                  \
    Q_SIGNAL void name##Changed();                                                                                     \
                                                                                                                       \
private:                                                                                                               \
    QPointer<QObject> m_##name;
