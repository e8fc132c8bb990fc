#pragma once

// An end-to-end meeting: the local service in its own process, and real
// clients, each its own process, that join it as a person would.

#include "ClientProcess.h"
#include "ServiceProcess.h"

#include <QStringList>

#include <memory>
#include <string>

namespace testing_support {

class Meeting
{
public:
    // Starts the service with `serviceArguments` (meetings, misbehaviour).
    explicit Meeting(const QStringList &serviceArguments = {});

    bool started() const { return m_started; }
    ServiceProcess &service() { return m_service; }

    // The deployment options that point a client at this service.
    QStringList deploymentArguments() const;
    // The launch string of a meeting link for `key` with a participant's name.
    static QString launchString(const QString &key, const QString &name, int attendeeId);

    // A client started with the deployment options and `arguments`, keeping
    // its store in `dataHome` when given (see ClientProcess).
    std::unique_ptr<ClientProcess> client(const QStringList &arguments, const QString &name,
                                          const QString &dataHome = {});
    // A client opened from a meeting link, as `name`.
    std::unique_ptr<ClientProcess> join(const QString &key, const QString &name, const QStringList &extra = {});

    // Without a microphone a participant starts on the telephone, with the audio set-up dialog
    // showing the dial-in information; this closes it, as a person who has read it would.
    static bool closeAudioSetUp(ClientProcess &client, int timeoutMs = 15000);
    // The control bar's webcam button, the privacy panel's allow, the overlay
    // left by a tap, a connection type and the preview's start, as a person does
    // it. Empty when the own tile is on the air, else the step that failed.
    static std::string goOnAir(ClientProcess &client, const QString &connectionType = QStringLiteral("Medium"));

private:
    ServiceProcess m_service;
    bool m_started = false;
};

} // namespace testing_support
