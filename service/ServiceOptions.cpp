/*
 * Turns the command line into a ServiceOptions, or into a printed message and an exit code.
 * parse() declares the options, lets Qt split the arguments, then goes through the values and
 * stops at the first one it refuses. Meetings are read before states and presenters, because those
 * look up a meeting by its key and change it in place. Most defaults are given as text, so they
 * take the same path as typed values.
 */
#include "ServiceOptions.h"

#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace service {
namespace {

// Accepts 0 to 65535, where 0 asks for any free port. A minus sign already fails the unsigned
// conversion, and 65536 fails the range check instead of wrapping to 0 in the cast.
std::optional<quint16> port(const QString &text)
{
    bool ok = false;
    const uint value = text.toUInt(&ok);
    if (!ok || value > 65535)
        return std::nullopt;
    return quint16(value);
}

// The lowest value accepted is 10, so "9", "0" and negative numbers are refused, as is a number
// too large for an int.
std::optional<int> milliseconds(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 10)
        return std::nullopt;
    return value;
}

// Flushed at once, so the text is out even if the process ends abruptly or stdout is a buffered
// pipe.
void print(FILE *to, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}

} // namespace

// An empty result means the program should end with *exitCode: 0 after help, 2 after a bad
// argument. *exitCode is left alone when options are returned, so the caller must look at the
// result first. The pointer must not be null.
std::optional<ServiceOptions> ServiceOptions::parse(const QStringList &arguments, int *exitCode)
{
    QCommandLineParser parser;
    // Adjacent literals are joined before the suffix applies, so the u of the first piece and the
    // _s of the last one cover the whole text.
    parser.setApplicationDescription(
        u"A local stand-in for the meeting service: web service, media server and tunnel, on 127.0.0.1 only.\n"
        "Once it listens it prints one JSON line on stdout with the ports and the certificate's path;"
        " its log goes to stderr.\n"
        "On the HTTP port, POST /_control/end?meeting=KEY ends a meeting for everybody;"
        " /_control/remove?meeting=KEY&participant=WHO and /_control/idle?meeting=KEY&participant=WHO send a"
        " participant (by screen name or by the id the media server gave it) away as removed or as idle;"
        " /_control/raise?meeting=KEY&participant=WHO&event=NAME raises the client event NAME on that"
        " participant's client (\"onBroadcastSettings\" opens its device selection dialog)."_s);
    // This only declares the option. parse() does not act on it, so it is handled by hand further
    // down.
    parser.addHelpOption();
    // The defaults of the port options are text and go through port() like anything typed.
    const QCommandLineOption http(
        u"http-port"_s, u"Plain HTTP port: web service, tunnel, control (0: any free)."_s, u"port"_s, u"8080"_s);
    const QCommandLineOption https(
        u"https-port"_s, u"HTTPS port of the web service (0: any free)."_s, u"port"_s, u"8443"_s);
    const QCommandLineOption rtmp(
        u"rtmp-port"_s, u"RTMP port of the media server (0: any free)."_s, u"port"_s, u"1935"_s);
    const QCommandLineOption certificate(
        u"certificate"_s,
        u"Where to write the certificate made at start (PEM; the key never leaves the process)."_s,
        u"path"_s,
        QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)).filePath(u"velmora-service.pem"_s));
    // Has no default value here: an empty list is what tells the code below to add the demo
    // meeting. The state and presenter options have none either, so their loops simply do not run.
    const QCommandLineOption meeting(
        u"meeting"_s,
        u"A meeting the service knows, as KEY, KEY:TITLE or KEY:TITLE:PASSWORD;"
        " may be repeated (default: the open meeting \"demo\", titled \"Velmora demo meeting\")."_s,
        u"meeting"_s);
    const QCommandLineOption state(u"meeting-state"_s,
                                   u"KEY:STATE sets a meeting's state: open (the default), inactive (found, but not"
                                   " running, so nobody signs in) or locked (signing in works, the media server"
                                   " rejects everybody). May be repeated."_s,
                                   u"key:state"_s);
    const QCommandLineOption presenter(u"presenter"_s,
                                       u"KEY:EMAIL: whoever signs in to meeting KEY with this e-mail address is a"
                                       " presenter (and so may end the meeting); everybody else is an attendee."
                                       " May be repeated."_s,
                                       u"key:email"_s);
    const QCommandLineOption misbehave(u"misbehave"_s,
                                       u"Start misbehaving: normal, refuse, stall or rubbish. POST"
                                       " /_control/<mode> or /_control/drop on the HTTP port changes it later."_s,
                                       u"mode"_s,
                                       u"normal"_s);
    const QCommandLineOption ping(u"ping-interval"_s,
                                  u"Milliseconds between pings; a client silent for three intervals is dropped."_s,
                                  u"ms"_s,
                                  u"10000"_s);
    const QCommandLineOption expiry(
        u"tunnel-expiry"_s, u"Milliseconds after which a silent tunnel session ends."_s, u"ms"_s, u"30000"_s);
    const QCommandLineOption recordings(u"recordings"_s,
                                        u"The directory of the meetings' recordings: their command scripts and"
                                        " recorded streams, one folder a meeting session (default: recordings in"
                                        " the working directory)."_s,
                                        u"path"_s,
                                        u"recordings"_s);
    const QCommandLineOption slides(u"slides"_s,
                                    u"The directory of the uploaded documents, converted, and their list, kept"
                                    " across restarts so that recordings still show them (default: slides in the"
                                    " working directory)."_s,
                                    u"path"_s,
                                    u"slides"_s);
    const QCommandLineOption cast(u"demo-participants"_s,
                                  u"on or off: whether the demo meeting's scripted participants join it, presenting"
                                  " slides, showing a webcam and chatting (default: on)."_s,
                                  u"on|off"_s,
                                  u"on"_s);
    // An option left out of this list would be reported as unknown when typed.
    parser.addOptions(
        {http, https, rtmp, certificate, meeting, state, presenter, misbehave, ping, expiry, recordings, slides, cast});

    // Every refusal below goes through here, so they all print to stderr, set exit code 2 and
    // return an empty result.
    const auto fail = [exitCode](const QString &message) -> std::optional<ServiceOptions> {
        print(stderr, message + u"\n"_s);
        *exitCode = 2;
        return std::nullopt;
    };
    // parse() is used rather than process(), which would print and exit the process by itself;
    // this way the caller decides when to end.
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    // Checked after parsing has succeeded, so --help next to an unknown option still ends with the
    // error. Being asked for, the help goes to stdout with exit code 0.
    if (parser.isSet(u"help"_s)) {
        print(stdout, parser.helpText());
        *exitCode = 0;
        return std::nullopt;
    }
    // There are no positional arguments, so a stray word, such as a title with unquoted spaces, is
    // refused instead of being ignored.
    if (!parser.positionalArguments().isEmpty())
        return fail(u"unexpected argument: "_s + parser.positionalArguments().constFirst());

    ServiceOptions options;
    const auto httpPort = port(parser.value(http));
    const auto httpsPort = port(parser.value(https));
    const auto rtmpPort = port(parser.value(rtmp));
    // One message serves all three: --http-port 70000 and --rtmp-port abc both end here.
    if (!httpPort || !httpsPort || !rtmpPort)
        return fail(u"a port is a number from 0 to 65535"_s);
    options.httpPort = *httpPort;
    options.httpsPort = *httpsPort;
    options.rtmpPort = *rtmpPort;
    options.certificatePath = parser.value(certificate);
    options.recordingsPath = parser.value(recordings);
    // Trimming is only for this test, which also catches a path of nothing but spaces; the path
    // itself is kept as typed.
    if (options.recordingsPath.trimmed().isEmpty())
        return fail(u"the recordings directory needs a path"_s);
    options.slidesPath = parser.value(slides);
    if (options.slidesPath.trimmed().isEmpty())
        return fail(u"the slides directory needs a path"_s);

    // Values come in the order typed, and the first one that does not parse ends the whole run.
    for (const QString &text : parser.values(meeting)) {
        const auto parsed = MeetingDirectory::parse(text);
        if (!parsed)
            return fail(u"not a meeting: "_s + text);
        options.meetings.append(*parsed);
    }
    // Added before states and presenters are read, so --meeting-state demo:locked works without
    // any --meeting. The result is dereferenced unchecked because the text is fixed and in the
    // KEY:TITLE form.
    if (options.meetings.isEmpty())
        options.meetings.append(*MeetingDirectory::parse(u"demo:Velmora demo meeting"_s));

    // Both name a meeting given above and say something of it after the first colon.
    const auto meetingOf = [&options](const QString &text, QString *rest) -> Meeting * {
        // Only the first colon splits: "demo:locked" gives the key "demo" and the rest "locked",
        // and further colons stay in the rest. Without a colon there is no meeting and `rest` is
        // left untouched.
        const qsizetype colon = text.indexOf(u':');
        if (colon < 0)
            return nullptr;
        *rest = text.mid(colon + 1);
        const QString key = text.left(colon);
        // The returned pointer leads into options.meetings, so nothing may be appended to that
        // list while it is in use. If a key was given twice, the first meeting with it is found.
        for (Meeting &m : options.meetings) {
            if (m.eventKey == key)
                return &m;
        }
        return nullptr;
    };
    // When one meeting is given several states, the last one stands.
    for (const QString &text : parser.values(state)) {
        QString rest;
        Meeting *m = meetingOf(text, &rest);
        const auto parsed = MeetingDirectory::parseState(rest);
        // Both halves must be good: an unknown key and an unknown state get the same message,
        // which quotes the whole value.
        if (!m || !parsed)
            return fail(u"not a known meeting and a state: "_s + text);
        m->state = *parsed;
    }
    // Unlike a state, this adds up: each use appends one more address to the meeting. The address
    // is stored without surrounding spaces.
    for (const QString &text : parser.values(presenter)) {
        QString email;
        Meeting *m = meetingOf(text, &email);
        if (!m || email.trimmed().isEmpty())
            return fail(u"not a known meeting and an e-mail address: "_s + text);
        m->presenterEmails.append(email.trimmed());
    }

    const QString castValue = parser.value(cast);
    // The comparison is exact, so "ON" or "yes" is refused rather than taken as off.
    if (castValue != u"on" && castValue != u"off")
        return fail(u"--demo-participants is on or off, not "_s + castValue);
    options.demoParticipants = castValue == u"on";

    // The default "normal" is parsed here too, so a mode is set whether or not the option was
    // typed.
    const auto mode = Misbehaviour::parse(parser.value(misbehave));
    if (!mode)
        return fail(u"not a misbehaviour: "_s + parser.value(misbehave));
    options.misbehaviour = *mode;

    const auto pingMs = milliseconds(parser.value(ping));
    const auto expiryMs = milliseconds(parser.value(expiry));
    // Both intervals share the lower limit of 10 that milliseconds() sets.
    if (!pingMs || !expiryMs)
        return fail(u"an interval is a number of milliseconds, 10 or more"_s);
    options.pingIntervalMs = *pingMs;
    options.tunnelExpiryMs = *expiryMs;
    return options;
}

} // namespace service
