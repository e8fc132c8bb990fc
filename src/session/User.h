#pragma once

// One participant as the attendee list holds it; the model's currentUser is
// the local one. This is the record only: reading it from its slot, writing
// it back and the muting rules live with the attendee list's feature.

#include "session/Constants.h"
#include "session/ObservableField.h"

#include <limits>

namespace session {

class User : public QObject
{
    Q_OBJECT
    // In the order in which a client writes them back into the slot.
    VELMORA_FIELD(double, status, setStatus, 0)
    VELMORA_FIELD(double, priority, setPriority, 20)
    VELMORA_FIELD(double, userType, setUserType, 0)
    VELMORA_FIELD(double, uniqueID, setUniqueID, 0)
    VELMORA_FIELD(QString, name, setName, QStringLiteral(""))
    // Texts of the server's; a null text is an absent value.
    VELMORA_FIELD(QString, partId, setPartId)
    VELMORA_FIELD(QString, confCallPartInfo, setConfCallPartInfo)
    VELMORA_FIELD(bool, allowSharing, setAllowSharing, false)
    VELMORA_FIELD(bool, hasSelectedPhone, setHasSelectedPhone, false)
    VELMORA_FIELD(bool, isBroadcastingWebcam, setIsBroadcastingWebcam, false)
    VELMORA_FIELD(bool, isScreenSharing, setIsScreenSharing, false)
    // The member id on the phone bridge; missing while no telephone is paired.
    VELMORA_FIELD(amf::Value, freeSwitchMemberID, setFreeSwitchMemberID, amf::Value::null())
    VELMORA_FIELD(bool, isTalking, setIsTalking, false)
    VELMORA_FIELD(QString, javaStatus, setJavaStatus)
    VELMORA_FIELD(bool, hasCam, setHasCam, false)
    VELMORA_FIELD(bool, hasMic, setHasMic, false)
    VELMORA_FIELD(bool, allowedFlashPermission, setAllowedFlashPermission, false)
    VELMORA_FIELD(bool, isPresenterMuted, setIsPresenterMuted, false)
    VELMORA_FIELD(bool, isSelfMuted, setIsSelfMuted, false)
    VELMORA_FIELD(bool, isQAMuted, setIsQAMuted, false)
    VELMORA_FIELD(bool, isFreeSwitchMuted, setIsFreeSwitchMuted, false)
    VELMORA_FIELD(QString, deviceType, setDeviceType)

public:
    explicit User(QObject *parent = nullptr) : QObject(parent) {}

    // A telephone leg is paired while the member id is present (an empty text counts).
    bool isPaired() const { return !freeSwitchMemberID().isMissing(); }
    bool isUserAPresenter() const { return PL_Constants::isPresenterPriority(priority()); }

Q_SIGNALS:
    void fieldChanged(const QString &field, const QVariant &oldValue, const QVariant &newValue);
};

} // namespace session
