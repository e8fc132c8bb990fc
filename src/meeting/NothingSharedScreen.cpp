#include "meeting/NothingSharedScreen.h"

#include "meeting/MainSlots.h"
#include "platform/device/Scheduler.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"

using namespace Qt::StringLiterals;
using session::MeetingEvent;

namespace meeting {

NothingSharedScreen::NothingSharedScreen(device::Scheduler &scheduler, QObject *parent) : QObject(parent)
{
    auto *bus = session::PL_ModelLocator::getInstance()->messageTarget();
    bus->listen(MeetingEvent::MAKE_PRESENTER_SCREEN, this, [this](const session::BusEvent &) { updateCurrentState(); });
    bus->listen(MeetingEvent::MAKE_VIEWER_SCREEN, this, [this](const session::BusEvent &) { updateCurrentState(); });
    connect(&m_info, &MeetingInfo::titleArrived, this, [this] { setVisible(true); });
    m_audioSetupLink.setIcon(u"headset"_s);
    m_audioSetupLink.setLabel(tr("Set up your audio"));
    m_dialInLink.setIcon(u"call"_s);
    m_dialInLink.setLabel(tr("Join by phone"));
    for (controls::LinkButton *link : {&m_audioSetupLink, &m_dialInLink})
        connect(link, &controls::ControlButton::clicked, this, &NothingSharedScreen::pressAudioLink);
    m_info.update();
    scheduler.nextFrame(this, [this] { updateCurrentState(); });
}

void NothingSharedScreen::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    Q_EMIT visibleChanged();
}

void NothingSharedScreen::updateCurrentState()
{
    const auto *model = session::PL_ModelLocator::getInstance();
    const State next = model->isPresenter() ? State::Presenter
        : model->isSharingAttendee()        ? State::ViewerSharing
                                            : State::Viewer;
    if (next == m_state)
        return;
    m_state = next;
    Q_EMIT stateChanged();
}

void NothingSharedScreen::editTitle(const QString &text)
{
    // Only presenters edit the meeting's title. The slot, not the echoed
    // title, is the comparison: typing runs ahead of the server's echo, and an
    // edit back to the last echoed text must still be written.
    if (!canEditTitle() || text == mainSlotText(MeetingEvent::MEETING_TITLE))
        return;
    setMainSlot(MeetingEvent::MEETING_TITLE.toString(), amf::Value(text));
}

void NothingSharedScreen::pressAudioLink()
{
    session::PL_ModelLocator::getInstance()->messageTarget()->dispatchEvent(
        MeetingEvent(MeetingEvent::ON_BUTTON_BROADCAST_MIC_PHONE_ONLY));
}

} // namespace meeting
