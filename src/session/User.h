#pragma once

// One participant as the attendee list holds it; the model's currentUser is
// the local one. This is the record only: the muting rules live with the
// attendee list's feature.

#include "session/ObservableField.h"

namespace session {

class User : public QObject
{
    Q_OBJECT
    VELMORA_FIELD(QString, name, setName, QStringLiteral(""))
    VELMORA_FIELD(double, priority, setPriority, 20)
    VELMORA_FIELD(double, userType, setUserType, 0)
    VELMORA_FIELD(QString, deviceType, setDeviceType)
    VELMORA_FIELD(double, status, setStatus, 0)
    VELMORA_FIELD(double, uniqueID, setUniqueID, 0)
    VELMORA_FIELD(bool, hasSelectedPhone, setHasSelectedPhone, false)
    VELMORA_FIELD(bool, allowSharing, setAllowSharing, false)
    VELMORA_FIELD(bool, isPresenterMuted, setIsPresenterMuted, false)
    VELMORA_FIELD(bool, isSelfMuted, setIsSelfMuted, false)
    VELMORA_FIELD(bool, isQAMuted, setIsQAMuted, false)
    // The member id on the phone bridge; null while the telephone is not paired.
    VELMORA_FIELD(amf::Value, freeSwitchMemberID, setFreeSwitchMemberID, amf::Value::null())

public:
    explicit User(QObject *parent = nullptr) : QObject(parent) {}

Q_SIGNALS:
    void fieldChanged(const QString &field, const QVariant &oldValue, const QVariant &newValue);
};

} // namespace session
