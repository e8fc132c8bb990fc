/*
 * Works out the upload address from the deployment's hosts and builds the viewer panel with it.
 * The two meeting-level functions read the current model without a check, so the model must exist
 * before they are called.
 */
#include "SlidesPart.h"

#include "session/Deployment.h"
#include "session/PL_ModelLocator.h"

using namespace Qt::StringLiterals;

namespace slides {

LibrarySettings librarySettings(const session::Deployment &deployment, const QString &domainLabel)
{
    QString host = deployment.uploadHost;
    // A label without a web host also leaves this empty, and the address is then not built from a
    // bare scheme.
    if (host.isEmpty())
        host = deployment.webHostForLabel(domainLabel).value_or(QString());
    LibrarySettings settings;
    // No host configured: the address stays empty and an upload fails with a message.
    if (!host.isEmpty())
        settings.uploadBase = QUrl(u"https://"_s + host);
    return settings;
}

LibrarySettings meetingLibrarySettings()
{
    return librarySettings(session::Deployment::current(),
                           session::PL_ModelLocator::getInstance()->rootVariableVO()->mobileWSDLDomain());
}

std::unique_ptr<FlexPaperManager> makeViewerPanel()
{
    auto panel = std::make_unique<FlexPaperManager>(session::PL_ModelLocator::getInstance()->scheduler(),
                                                    meetingLibrarySettings());
    panel->init();
    return panel;
}

QUrl viewerPanelSkin() { return QUrl(u"qrc:/Velmora/Slides/FlexPaperManagerSkin.qml"_s); }

} // namespace slides
