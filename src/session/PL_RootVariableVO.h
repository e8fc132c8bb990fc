#pragma once

// The meeting's launch and sign-in parameters: which meeting, who the
// participant is, where the service lives, the client's mode and branding.
// Filled in layers, each overwriting the one before: the host's launch
// parameters at creation, then a launch string, then the sign-in reply.
// A text that is none is a null QString, distinct from an empty one.

#include "session/ObservableField.h"

#include <QHash>
#include <QXmlStreamAttributes>

#include <limits>
#include <optional>

namespace session {

class PL_RootVariableVO : public QObject
{
    Q_OBJECT
    VELMORA_FIELD(QString, eventKey, setEventKey)
    VELMORA_FIELD(QString, presentationSessionId, setPresentationSessionId)
    VELMORA_FIELD(QString, screenName, setScreenName)
    VELMORA_FIELD(QString, em, setEm)
    VELMORA_FIELD(double, pl_al, setPl_al, std::numeric_limits<double>::quiet_NaN())
    VELMORA_FIELD(QString, websrv, setWebsrv)
    VELMORA_FIELD(QString, srv, setSrv)
    VELMORA_FIELD(QString, versionFramework, setVersionFramework)
    VELMORA_FIELD(QString, appPath, setAppPath)
    VELMORA_FIELD(QString, bg, setBg)
    VELMORA_FIELD(QString, logo, setLogo)
    VELMORA_FIELD(bool, isPresenter, setIsPresenter, false)
    VELMORA_FIELD(bool, isRecordingPlayback, setIsRecordingPlayback, false)
    VELMORA_FIELD(bool, showAgenda, setShowAgenda, false)
    VELMORA_FIELD(bool, enableStageVideo, setEnableStageVideo, false)
    VELMORA_FIELD(bool, isRecordingApp, setIsRecordingApp, false)
    VELMORA_FIELD(bool, isAccountFreeMeeting, setIsAccountFreeMeeting, false)
    VELMORA_FIELD(QString, meetingCodeUrl, setMeetingCodeUrl)
    VELMORA_FIELD(bool, showHaldenLogo, setShowHaldenLogo, false)
    VELMORA_FIELD(bool, showSandrelLogo, setShowSandrelLogo, false)
    VELMORA_FIELD(bool, ve, setVe, false)
    VELMORA_FIELD(QString, mobileWSDLDomain, setMobileWSDLDomain, defaultDomainLabel())
    VELMORA_FIELD(QString, commandsServer, setCommandsServer)

public:
    // The host's launch parameters, `--param key=value` on the command line.
    using HostParameters = QHash<QString, QString>;

    // Reads every host key, present or not; without a parameter object at all
    // every field keeps its default.
    explicit PL_RootVariableVO(const std::optional<HostParameters> &host = std::nullopt, QObject *parent = nullptr);

    // The domain label of the service's production web host: the default of
    // mobileWSDLDomain, a deployment setting.
    static QString defaultDomainLabel();
    static void setDefaultDomainLabel(const QString &label);

    // Applies a launch string "velmora:eventKey=..&em=..&screenName=..&pl_al=..&wsdlDomain=..";
    // true when the record then holds an event key. Pairs read stay applied
    // even when the result is false.
    Q_INVOKABLE bool InitializeMeetingParameters(const QString &launchString);
    // Whether the participant's e-mail address, screen name and attendee id are known.
    Q_INVOKABLE bool hasInitiatializedUserVariables() const;
    // The record as a launch string.
    Q_INVOKABLE QString serializeStartupRootVariables() const;
    // Applies the sign-in reply's root attributes (none: no document, refused).
    // Also sets the current participant's name and the model's session id.
    bool InitializeParametersFromXML(const std::optional<QXmlStreamAttributes> &reply);
    // The root element's attributes of an XML document; none when it has no root element.
    static std::optional<QXmlStreamAttributes> rootAttributes(const QString &xml);

    // ECMAScript's unescape followed by "+" to blank, as both sources need it.
    static QString decodeName(QStringView text);
    // The inverse for the characters that decodeName or the launch string's
    // syntax would otherwise take apart.
    static QString encodeName(QStringView text);
    // parseInt-like: blanks, a sign, then decimal digits or "0x" and hex digits; NaN without digits.
    static double leadingInteger(QStringView text);

Q_SIGNALS:
    void fieldChanged(const QString &field, const QVariant &oldValue, const QVariant &newValue);
};

} // namespace session
