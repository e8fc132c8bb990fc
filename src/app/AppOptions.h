#pragma once

// What the command line and the environment tell the client at start.

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace app {

struct AppOptions
{
    // The host's launch parameters, from --param key=value.
    QHash<QString, QString> launchParameters;
    // The launch string ("velmora:eventKey=..."), when one was given.
    QString launchString;
    // Deployment settings from --set name=value and VELMORA_* variables.
    QHash<QString, QString> deployment;
    // The name of a camera to use in place of the device's (the test picture).
    QString camera;
    // The program that started the client is its host page (JSON lines on stdin and stdout).
    bool hostBridge = false;
    // A local socket on which a test drives the client.
    QString driverSocket;
    // Ends the client at the join screen's first frame (the start benchmarks).
    bool quitAfterFirstFrame = false;
};

// Either the options, or the text to print and the exit code (0 after --help and --version).
struct ParseResult
{
    std::optional<AppOptions> options;
    QString message;
    int exitCode = 0;
};

ParseResult parseOptions(const QStringList &arguments, const QHash<QString, QString> &environment);

} // namespace app
