/*
 * Starts the local service when a meeting is constructed and launches clients whose options point
 * at it. A client that joins gets those options, then any extra ones, then a launch string
 * carrying its own attendee number. The static helpers drive a running client through its dialogs
 * and stop at the first step that fails.
 */
#include "Meeting.h"

using namespace Qt::StringLiterals;

namespace testing_support {

Meeting::Meeting(const QStringList &serviceArguments) { m_started = m_service.start(serviceArguments); }

QStringList Meeting::deploymentArguments() const
{
    // The label has to match the wsdlDomain that launchString() writes, since both name this
    // deployment.
    return {u"--set"_s,
            u"domain.velmoralocal=127.0.0.1:"_s + QString::number(m_service.httpsPort()),
            u"--set"_s,
            u"label=velmoralocal"_s,
            u"--set"_s,
            u"certificate="_s + m_service.certificatePath()};
}

QString Meeting::launchString(const QString &key, const QString &name, int attendeeId)
{
    // Zoe with 4101 gives "zoe.4101" before the @, while screenName keeps the capital.
    return u"velmora:eventKey="_s + key + u"&em="_s + name.toLower() + u'.' + QString::number(attendeeId) +
        u"@velmora.example&screenName="_s + name + u"&pl_al="_s + QString::number(attendeeId) +
        u"&wsdlDomain=velmoralocal"_s;
}

std::unique_ptr<ClientProcess> Meeting::client(const QStringList &arguments, const QString &name,
                                               const QString &dataHome)
{
    return std::make_unique<ClientProcess>(deploymentArguments() + arguments, name, dataHome);
}

std::unique_ptr<ClientProcess> Meeting::join(const QString &key, const QString &name, const QStringList &extra)
{
    // Shared by every meeting in the process and raised before use, so the first attendee is 4101
    // and no number repeats.
    static int nextId = 4100;
    return client(extra + QStringList{launchString(key, name, ++nextId)}, name);
}

bool Meeting::closeAudioSetUp(ClientProcess &client, int timeoutMs)
{
    // Each wait has the full timeout, so the default can take 30 seconds; a dialog that never
    // appears counts as failure.
    return client.waitForVisible(u"talkPreviewer"_s, timeoutMs) && client.tap(u"talkPreviewer/btnClose"_s) &&
        client.waitForVisible(u"talkPreviewer"_s, timeoutMs, false);
}

std::string Meeting::goOnAir(ClientProcess &client, const QString &connectionType)
{
    if (!client.tap(u"btnWebcam"_s) || !client.waitForVisible(u"privacyPanel"_s))
        return "no privacy panel";
    if (!client.tap(u"btnAllow"_s) || !client.waitForVisible(u"privacyPanel"_s, 5000, false))
        return "the panel stays";
    // Back from the panel: a tap on the overlay beside it ends the overlay.
    if (client.isVisible(u"displayAllowDenyFullScreen"_s)) {
        client.command({{u"cmd"_s, u"tapAt"_s}, {u"x"_s, 20}, {u"y"_s, 400}});
        if (!client.waitForVisible(u"displayAllowDenyFullScreen"_s, 5000, false))
            return "the overlay stays";
    }
    // "Medium" taps connectionTypeMedium.
    if (!client.tap(u"connectionType"_s + connectionType) ||
        !client.waitForProperty(u"btnStartBroadcasting"_s, u"text"_s, u"I'm ready! Broadcast my webcam!"_s))
        return "no start";
    if (!client.tap(u"btnStartBroadcasting"_s) || !client.waitForVisible(u"webcamTile"_s, 15000))
        return "not on the air";
    return {};
}

} // namespace testing_support
