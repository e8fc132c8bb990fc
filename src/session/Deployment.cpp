/*
 * Builds the description of one deployment and holds the process-wide copy of it. fromSettings()
 * fills in defaults first and then lets name=value settings overwrite them one by one, so a
 * partial set of settings still yields a full object. current() and setCurrent() work on one
 * static object, which starts as the plain defaults when no settings have been applied.
 */
#include "session/Deployment.h"

using namespace Qt::StringLiterals;

namespace session {

namespace {

Deployment &instance()
{
    // Built on first use, whether that is a read or setCurrent(). The object is never replaced,
    // only assigned to, so a reference from current() shows the new values after a later
    // setCurrent().
    static Deployment deployment = Deployment::fromSettings({});
    return deployment;
}

} // namespace

Deployment Deployment::fromSettings(const QHash<QString, QString> &settings)
{
    Deployment d;
    // Production, staging, quality assurance, test and two developers' deployments.
    static const char16_t *const suffixes[] = {u"", u"staging", u"qa", u"test", u"dev1", u"dev2"};
    for (const char16_t *suffix : suffixes) {
        const QString label = d.labelStem + QString::fromUtf16(suffix);
        d.webHosts.insert(label, u"www."_s + label + u".example"_s);
        d.webDomains.append(label + u".example"_s);
    }
    d.supportSite = u"https://support.velmora.example"_s;
    d.supportAddress = u"support@velmora.example"_s;
    d.publicSite = u"https://www.velmora.example"_s;
    d.audioPinPrefix = u"1"_s;
    d.audioPinOffset = 0;
    d.videoHost = u"www.youtube.com"_s;
    d.videoMetadataHost = u"gdata.youtube.com"_s;
    d.videoShortHost = u"youtu.be"_s;

    // QHash has no fixed order, which does no harm here because each key writes its own field or
    // its own label. Keys that match no branch are skipped silently. "domain." entries add to or
    // replace single default hosts, while "webdomains" replaces the whole default list.
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        const QString &key = it.key();
        const QString &value = it.value();
        // The prefix is seven characters long, so "domain.velmoraqa" sets the host of the label
        // "velmoraqa".
        if (key.startsWith(u"domain."_s))
            d.webHosts.insert(key.mid(7), value);
        else if (key == u"label")
            d.defaultLabel = value;
        else if (key == u"webdomains")
            d.webDomains = value.split(u',', Qt::SkipEmptyParts);
        else if (key == u"support.site")
            d.supportSite = value;
        else if (key == u"support.address")
            d.supportAddress = value;
        else if (key == u"public.site")
            d.publicSite = value;
        else if (key == u"audio.pin.prefix")
            d.audioPinPrefix = value;
        else if (key == u"audio.pin.offset")
            d.audioPinOffset = value.toLongLong();
        else if (key == u"upload.host")
            d.uploadHost = value;
        else if (key == u"script.host")
            d.scriptHost = value;
        else if (key == u"video.host")
            d.videoHost = value;
        else if (key == u"video.metadata.host")
            d.videoMetadataHost = value;
        else if (key == u"video.short.host")
            d.videoShortHost = value;
        else if (key == u"certificate")
            d.extraTrustedCertificate = value;
    }
    return d;
}

std::optional<QString> Deployment::webHostForLabel(const QString &label) const
{
    const auto found = webHosts.constFind(label);
    // An empty host counts as not configured, so an empty "domain." setting switches off a default
    // label.
    if (found == webHosts.cend() || found->isEmpty())
        return std::nullopt;
    return *found;
}

const Deployment &Deployment::current() { return instance(); }

void Deployment::setCurrent(const Deployment &deployment) { instance() = deployment; }

} // namespace session
