#include "DocumentLoaderModal.h"

#include "controls/PopUpLayer.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"

using namespace Qt::StringLiterals;

namespace slides {

DocumentLoaderModal::DocumentLoaderModal(device::Scheduler &scheduler, const LibrarySettings &settings, QObject *parent)
    : QObject(parent), m_library(scheduler, settings)
{
    auto *model = session::PL_ModelLocator::getInstance();
    auto *bus = model->messageTarget();
    bus->listen(session::MeetingEvent::CONTENT_ON, this, [this](const session::BusEvent &) { close(); });
    if (model->rootVariableVO()->isRecordingApp()) {
        // Nothing of it may land in what is recorded.
        m_visible = false;
    } else {
        // A participant who is sent away keeps it; the ended screen comes up beneath.
        bus->listen(session::EndOfMeetingEvent::END_OF_MEETING, this, [this](const session::BusEvent &) { close(); });
    }
    m_library.init();
}

DocumentLoaderModal *DocumentLoaderModal::open(device::Scheduler &scheduler, const LibrarySettings &settings)
{
    controls::PopUpLayer *layer = controls::PopUpLayer::main();
    if (!layer)
        return nullptr;
    auto dialog = std::make_unique<DocumentLoaderModal>(scheduler, settings);
    DocumentLoaderModal *opened = dialog.get();
    // An invisible dialog casts no shade either.
    layer->open(std::move(dialog), QUrl(u"qrc:/Velmora/Slides/DocumentLoaderModalSkin.qml"_s), opened->isVisible());
    return opened;
}

QString DocumentLoaderModal::title() const { return u"What Presentation would you like to share?"_s; }

void DocumentLoaderModal::close()
{
    if (controls::PopUpLayer *layer = controls::PopUpLayer::main())
        layer->close(this);
}

} // namespace slides
