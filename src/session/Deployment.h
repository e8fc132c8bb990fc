#pragma once

// Where one deployment of the meeting service lives: the web host of each
// domain label, the service's own web domains, support, the phone bridge's
// PIN rule, and the hosts of uploads, recorded scripts and web videos. Set by
// --set name=value and VELMORA_* variables; the defaults name hosts under
// .example, which resolve nowhere, so a real deployment must say where it is.

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace session {

struct Deployment
{
    // Every domain label begins with the service's name.
    QString labelStem = QStringLiteral("velmora");
    // The label of the production service, the join screen's default.
    QString defaultLabel = QStringLiteral("velmora");
    // label → web host (a host may carry a port). Only these labels name a host.
    QHash<QString, QString> webHosts;
    // The service's own web domains, by which a pasted meeting link names its deployment.
    QStringList webDomains;
    QString supportSite;
    QString supportAddress;
    // The service's public web address, which closes a mailed invitation.
    QString publicSite;
    // The phone bridge's PIN: the prefix, then the attendee id plus the offset.
    QString audioPinPrefix;
    qint64 audioPinOffset = 0;
    QString uploadHost; // empty: the meeting's web host
    QString scriptHost; // empty: the launch parameters' commands server
    // The web video's hosts: its players, its metadata feed and its short
    // links. A host may begin with "http://" or "https://"; without one it is https.
    QString videoHost;
    QString videoMetadataHost;
    QString videoShortHost;
    // A PEM file of one more certificate authority to trust (the local service's).
    QString extraTrustedCertificate;

    // The defaults, with the settings given as name=value pairs on top.
    static Deployment fromSettings(const QHash<QString, QString> &settings);

    // The web host that a label names; none for a label that is not configured.
    std::optional<QString> webHostForLabel(const QString &label) const;

    // The process-wide deployment, set once at start.
    static const Deployment &current();
    static void setCurrent(const Deployment &deployment);
};

} // namespace session
