#pragma once

// The service's command line: ports, where the certificate goes, the
// meetings it knows and how it starts misbehaving.

#include "MeetingDirectory.h"
#include "Misbehaviour.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace service {

struct ServiceOptions
{
    quint16 httpPort = 8080;
    quint16 httpsPort = 8443;
    quint16 rtmpPort = 1935;
    QString certificatePath; // where the certificate's PEM is written
    QList<Meeting> meetings; // the demo meeting when none is given
    Misbehaviour::Mode misbehaviour = Misbehaviour::Mode::Normal;
    int pingIntervalMs = 10'000;
    int tunnelExpiryMs = 30'000;
    QString recordingsPath = QStringLiteral("recordings"); // the meetings' recordings, one folder a meeting
    QString slidesPath = QStringLiteral("slides");         // uploaded documents, converted, with their index
    bool demoParticipants = true; // the demo meeting's scripted participants join it at the start

    // Parses the arguments (with the program name first). On --help or an
    // error it prints to stdout or stderr and returns the exit code in `exitCode`.
    static std::optional<ServiceOptions> parse(const QStringList &arguments, int *exitCode);
};

} // namespace service
