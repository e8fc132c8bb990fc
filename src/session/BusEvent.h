#pragma once

// One event on the meeting's bus: a type string and one untyped payload. Most
// are MeetingEvents; a few other kinds (the phone bridge's slot events, the
// player's state changes) travel the bus too but never reach the host hook.

#include "platform/amf/Value.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace session {

class BusEvent
{
public:
    explicit BusEvent(QString type, bool bubbles = false, bool cancelable = false,
                      amf::Value data = amf::Value::null());
    virtual ~BusEvent();

    BusEvent(const BusEvent &) = default;
    BusEvent &operator=(const BusEvent &) = default;

    const QString &type() const { return m_type; }
    // Carried as given; the bus has no hierarchy and nobody cancels.
    bool bubbles() const { return m_bubbles; }
    bool cancelable() const { return m_cancelable; }
    const amf::Value &eventData() const { return m_eventData; }

    // The component the event concerns (a webcam tile acts only on its own).
    QObject *intendedTarget() const { return m_intendedTarget.data(); }
    void setIntendedTarget(QObject *target) { m_intendedTarget = target; }

    // Whether the bus hands the event to the host command hook (when the launch flag asks for it).
    virtual bool isMeetingEvent() const { return false; }

private:
    QString m_type;
    bool m_bubbles;
    bool m_cancelable;
    amf::Value m_eventData;
    QPointer<QObject> m_intendedTarget;
};

} // namespace session
