#include "DocumentLoaderModal.h"

#include "controls/PopUpLayer.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"

using namespace Qt::StringLiterals;

namespace slides {

DocumentLoaderModal::DocumentLoaderModal(device::Scheduler &scheduler, const LibrarySettings &settings, QObject *parent)
    : QObject(parent), m_library(scheduler, settings)
{
    session::PL_ModelLocator::getInstance()->messageTarget()->listen(
        session::MeetingEvent::CONTENT_ON, this, [this](const session::BusEvent &) { close(); });
    for (QStringView end :
         {session::EndOfMeetingEvent::END_OF_MEETING, session::EndOfMeetingEvent::KICKED_FROM_MEETING})
        session::PL_ModelLocator::getInstance()->messageTarget()->listen(
            end, this, [this](const session::BusEvent &) { close(); });
    m_library.init();
}

DocumentLoaderModal *DocumentLoaderModal::open(device::Scheduler &scheduler, const LibrarySettings &settings)
{
    controls::PopUpLayer *layer = controls::PopUpLayer::main();
    if (!layer)
        return nullptr;
    auto dialog = std::make_unique<DocumentLoaderModal>(scheduler, settings);
    DocumentLoaderModal *opened = dialog.get();
    layer->open(std::move(dialog), QUrl(u"qrc:/Velmora/Slides/DocumentLoaderModalSkin.qml"_s));
    return opened;
}

QString DocumentLoaderModal::title() const { return u"What Presentation would you like to share?"_s; }

void DocumentLoaderModal::close()
{
    if (controls::PopUpLayer *layer = controls::PopUpLayer::main())
        layer->close(this);
}

} // namespace slides
