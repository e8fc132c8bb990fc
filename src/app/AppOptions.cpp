/*
 * Turns the command line and the environment into either a filled AppOptions or a text with an
 * exit code, without printing or ending the program itself. parseOptions first settles what stops
 * the start: parse errors, help, version and surplus launch strings, in that order. It then
 * collects the launch parameters and deployment settings through splitPair, and any bad pair ends
 * it without options. The caller can tell the outcomes apart by whether options is set.
 */
#include "app/AppOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// Splits "key=value"; false when there is no "=" or the key is empty.
bool splitPair(const QString &pair, QString &key, QString &value)
{
    // Splits at the first "=", so "a=b=c" gives the key "a" and the value "b=c", and "a=" gives an
    // empty value. The index is -1 without "=" and 0 with an empty key; both are refused.
    const qsizetype eq = pair.indexOf(u'=');
    if (eq <= 0)
        return false;
    key = pair.left(eq);
    value = pair.mid(eq + 1);
    return true;
}

} // namespace

ParseResult parseOptions(const QStringList &arguments, const QHash<QString, QString> &environment)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Velmora, a meeting client. Give it the launch string of a meeting link "
                                     "(velmora:eventKey=...), or start it without one and type the meeting's key."_s);
    const QCommandLineOption help({u"h"_s, u"help"_s}, u"Show this help."_s);
    const QCommandLineOption version(u"version"_s, u"Show the version."_s);
    const QCommandLineOption param(
        u"param"_s, u"A launch parameter of the host, such as p=1 for a presenter."_s, u"key=value"_s);
    const QCommandLineOption set(u"set"_s,
                                 u"A deployment setting, such as domain.velmora=www.velmora.example; "
                                 "VELMORA_<NAME> variables give the same."_s,
                                 u"name=value"_s);
    const QCommandLineOption camera(
        u"camera"_s,
        u"Use the named camera; \"test-picture\" is a moving test picture, \"capture-test\" the same "
        "picture as the screen-capture driver's camera."_s,
        u"name"_s);
    const QCommandLineOption hostBridge(u"host-bridge"_s,
                                        u"Talk to the program that started the client as its host page: "
                                        "one JSON message a line on standard input and output."_s);
    QCommandLineOption driver(u"driver"_s, u"Let a test drive the client on this local socket."_s, u"name"_s);
    // Hidden options are left out of the help text but are parsed like the others.
    driver.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption firstFrame(u"quit-after-first-frame"_s, u"End at the first frame drawn (for benchmarks)."_s);
    firstFrame.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({help, version, param, set, camera, hostBridge, driver, firstFrame});
    parser.addPositionalArgument(u"launch-string"_s, u"The launch string of a meeting link."_s, u"[launch-string]"_s);

    ParseResult result;
    // parse only reports an error, where process would print it and exit by itself. Wrong usage
    // gives exit code 2 throughout.
    if (!parser.parse(arguments)) {
        result.message = parser.errorText() + u" (see --help)"_s;
        result.exitCode = 2;
        return result;
    }
    // Help and version come before the check on launch strings, so "--help" works even beside two
    // of them. The exit code stays 0 and options stays empty.
    if (parser.isSet(help)) {
        // The parser names the program from the application object, which does not exist yet.
        result.message = parser.helpText().replace(u"<executable_name>"_s, QCoreApplication::applicationName());
        return result;
    }
    if (parser.isSet(version)) {
        result.message = QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion();
        return result;
    }
    if (parser.positionalArguments().size() > 1) {
        result.message = u"more than one launch string given (see --help)"_s;
        result.exitCode = 2;
        return result;
    }

    AppOptions options;
    for (const QString &pair : parser.values(param)) {
        QString key, value;
        if (!splitPair(pair, key, value)) {
            result.message = u"--param wants key=value, not \""_s + pair + u'"';
            result.exitCode = 2;
            return result;
        }
        // When a key is given twice, the later value replaces the earlier one.
        options.launchParameters.insert(key, value);
    }
    // Variables first, so that the command line wins.
    for (auto it = environment.cbegin(); it != environment.cend(); ++it) {
        // VELMORA_DOMAIN_VELMORA becomes "domain.velmora". The prefix has 8 characters and must be
        // in capitals; a variable named just "VELMORA_" would leave an empty key and is skipped.
        if (it.key().startsWith(u"VELMORA_"_s) && it.key().size() > 8)
            options.deployment.insert(it.key().mid(8).toLower().replace(u'_', u'.'), it.value());
    }
    for (const QString &pair : parser.values(set)) {
        QString key, value;
        if (!splitPair(pair, key, value)) {
            result.message = u"--set wants name=value, not \""_s + pair + u'"';
            result.exitCode = 2;
            return result;
        }
        // The name is used as typed, not lowercased as for variables, so it replaces a variable's
        // setting only when written in lower case with dots.
        options.deployment.insert(key, value);
    }
    // Without a launch string this is empty, as are camera and driverSocket when their options are
    // not given.
    options.launchString = parser.positionalArguments().value(0);
    options.camera = parser.value(camera);
    options.hostBridge = parser.isSet(hostBridge);
    options.driverSocket = parser.value(driver);
    options.quitAfterFirstFrame = parser.isSet(firstFrame);
    result.options = std::move(options);
    return result;
}

} // namespace app
