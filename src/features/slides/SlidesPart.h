#pragma once

// The slides as the running client makes them: the viewer panel that the
// content area holds, and the document library that the share panel opens,
// both uploading to the deployment's upload handler.

#include "DocumentLoaderModal.h"
#include "FlexPaperManager.h"

#include <QUrl>

#include <memory>

namespace session {
struct Deployment;
}

namespace slides {

// The upload handler lives on the deployment's upload host, or on the web
// host of the meeting's domain label when no upload host is set; over HTTPS.
LibrarySettings librarySettings(const session::Deployment &deployment, const QString &domainLabel);
// The same for the current deployment and meeting.
LibrarySettings meetingLibrarySettings();

// A viewer panel on the current model's bus, already following the slots.
std::unique_ptr<FlexPaperManager> makeViewerPanel();
QUrl viewerPanelSkin();

} // namespace slides
