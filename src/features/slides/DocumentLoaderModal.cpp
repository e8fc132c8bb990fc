/*
 * Wraps one DocumentLoader in a modal dialog and ties its life to meeting events. open() hands a
 * new dialog to the pop-up layer, creationCompleteHandler() then starts the library, and the bus
 * events and Cancel all end in close().
 */
#include "DocumentLoaderModal.h"

#include "controls/PopUpLayer.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"

using namespace Qt::StringLiterals;

namespace slides {

DocumentLoaderModal::DocumentLoaderModal(device::Scheduler &scheduler, const LibrarySettings &settings, QObject *parent)
    : PL_ModalDialogPanel(u"What Presentation would you like to share?"_s, parent), m_library(scheduler, settings)
{
    auto *bus = session::PL_ModelLocator::getInstance()->messageTarget();
    bus->listen(session::MeetingEvent::CONTENT_ON, this, [this](const session::BusEvent &) { close(); });
    // The library shares documents for everybody: it goes with the presenter's rights.
    bus->listen(session::MeetingEvent::MAKE_VIEWER_SCREEN, this, [this](const session::BusEvent &) { close(); });
}

DocumentLoaderModal *DocumentLoaderModal::open(device::Scheduler &scheduler, const LibrarySettings &settings)
{
    controls::PopUpLayer *layer = shellLayer();
    if (!layer)
        return nullptr;
    // Ownership passes to the panel's open() here, so the returned pointer is only borrowed and
    // must not be deleted by the caller.
    return PL_ModalDialogPanel::open(*layer, std::make_unique<DocumentLoaderModal>(scheduler, settings));
}

QUrl DocumentLoaderModal::skin() const { return QUrl(u"qrc:/Velmora/Slides/DocumentLoaderModalSkin.qml"_s); }

void DocumentLoaderModal::creationCompleteHandler()
{
    PL_ModalDialogPanel::creationCompleteHandler();
    m_library.init();
}

void DocumentLoaderModal::close()
{
    // Several events can ask for closing before the layer deletes the dialog. The flag is set
    // before anything else, so a repeated or nested call does nothing.
    if (m_closed)
        return;
    m_closed = true;
    session::PL_ModelLocator::getInstance()->messageTarget()->unlistenAll(this);
    // The layer deletes the dialog once it has gone.
    closeDialogBox();
}

} // namespace slides
