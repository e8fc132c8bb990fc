/*
 * Turns a video announced on the bus into the meeting's shared content by writing two shared
 * slots, then goes away. The constructor registers the ways out, three bus events and the entry
 * control's onClose; all of them end in close(), which does its work once.
 */
#include "YouTubeLoaderModal.h"

#include "controls/PopUpLayer.h"
#include "session/Deployment.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"
#include "session/SharedObjectProxy.h"

using namespace Qt::StringLiterals;
using session::MeetingEvent;

namespace webvideo {

namespace {
session::PL_ModelLocator &model() { return *session::PL_ModelLocator::getInstance(); }
} // namespace

YouTubeLoaderModal::YouTubeLoaderModal(VideoLinks links, QObject *parent)
    : PL_ModalDialogPanel(u"Play a YouTube Video"_s, parent), m_control(std::move(links))
{
    m_control.setInModal(true);
    auto *bus = model().messageTarget();
    bus->listen(MeetingEvent::ON_YOUTUBE_LOAD, this, [this](const session::BusEvent &) { onVideoChosen(); });
    bus->listen(MeetingEvent::CONTENT_ON, this, [this](const session::BusEvent &) { close(); });
    // Sharing a video is a presenter's: the dialog goes with the rights.
    bus->listen(MeetingEvent::MAKE_VIEWER_SCREEN, this, [this](const session::BusEvent &) { close(); });
    connect(&m_control, &YouTubePresenterControl::onClose, this, &YouTubeLoaderModal::close);
}

YouTubeLoaderModal *YouTubeLoaderModal::open(controls::PopUpLayer &layer)
{
    return PL_ModalDialogPanel::open(
        layer, std::make_unique<YouTubeLoaderModal>(VideoLinks::fromDeployment(session::Deployment::current())));
}

QUrl YouTubeLoaderModal::skin() const { return QUrl(u"qrc:/Velmora/WebVideo/YouTubeLoaderModalSkin.qml"_s); }

void YouTubeLoaderModal::onVideoChosen()
{
    // A shared object of another type takes no write, and the dialog closes all the same.
    if (auto *slots = qobject_cast<session::SharedObjectProxy *>(model().plMainSharedObject())) {
        slots->setProperty(MeetingEvent::YOU_TUBE_SHARING_ON.toString(), amf::Value(true));
        slots->setProperty(MeetingEvent::FLEX_PAPER_SHARING_ON.toString(), amf::Value(false));
    }
    close();
}

void YouTubeLoaderModal::close()
{
    // More than one event can lead here for the same dialog; the second finds m_closed set.
    // Listening ends before closeDialogBox(), so no later bus event reaches a dialog on its way
    // out.
    if (m_closed)
        return;
    m_closed = true;
    model().messageTarget()->unlistenAll(this);
    // The layer deletes the dialog once it has gone.
    closeDialogBox();
}

} // namespace webvideo
