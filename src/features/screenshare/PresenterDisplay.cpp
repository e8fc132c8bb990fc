/*
 * Holds the view state and the stop rules that presenter displays share. Buttons and meeting
 * changes arrive as events on the model's message target: the stop button only dispatches an
 * event, and the listener for it calls the subclass's stopScreenSharing(). Whether a share is on
 * air is read from the model, while the view state is kept here and announced by signals. The
 * constructor registers no listeners, so a subclass has to call the listen methods itself.
 */
#include "PresenterDisplay.h"

#include "PL_ScreenSharingTips.h"
#include "ScreenSharePublishEvent.h"
#include "ScreenSharingPreferencesModal.h"
#include "session/LogManager.h"
#include "session/PL_ModelLocator.h"
#include "session/ServerCalls.h"

using namespace Qt::StringLiterals;

namespace screenshare {

namespace {

using session::BusEvent;
using session::MeetingEvent;

// The cast also gives null when there is no shared object, and the result is then a default value
// instead of a crash.
amf::Value slot(session::PL_ModelLocator *model, QStringView name)
{
    auto *slots = qobject_cast<session::SharedSlots *>(model->plMainSharedObject());
    return slots ? slots->getProperty(name) : amf::Value();
}

} // namespace

PresenterDisplay::PresenterDisplay(const QString &category, QObject *parent)
    : PL_CustomPanel(parent), m_model(session::PL_ModelLocator::getInstance()), m_category(category)
{}

void PresenterDisplay::listenForStop()
{
    m_model->messageTarget()->listen(
        MeetingEvent::ON_BUTTON_SCREENSHARE_STOP, this, [this](const BusEvent &) { stopScreenSharing(); });
}

void PresenterDisplay::listenForShareOnAndOtherContent()
{
    auto *bus = m_model->messageTarget();
    bus->listen(MeetingEvent::SCREEN_SHARING_ON, this, [this](const BusEvent &event) {
        hideScreenSharingOptions(event.eventData());
    });
    bus->listen(MeetingEvent::YOU_TUBE_SHARING_ON, this, [this](const BusEvent &) { otherContentChanged(); });
    bus->listen(MeetingEvent::FLEX_PAPER_SHARING_ON, this, [this](const BusEvent &) { otherContentChanged(); });
}

PresenterDisplay::~PresenterDisplay() = default;

void PresenterDisplay::showScreenSharingOptions() { m_options = ScreenSharingPreferencesModal::open(); }

void PresenterDisplay::hideScreenSharingOptions(const amf::Value &shareOn)
{
    // A false value leaves the dialog open, so only a share that comes on closes it.
    if (shareOn.toBool())
        ScreenSharingPreferencesModal::close(m_options);
}

void PresenterDisplay::makeViewerScreen(const session::BusEvent *)
{
    // A share still starting would go on air for an attendee once the capture program connects.
    if (m_model->isScreenSharing() || (m_model->isStartingScreenSharing() && !m_model->isPresenter()))
        stopScreenSharing();
}

// The event's own data is not used. Both slots are read afresh, so an event for one kind of
// content going off ends the share only if the other kind is still on.
void PresenterDisplay::otherContentChanged()
{
    const bool other = slot(m_model, MeetingEvent::YOU_TUBE_SHARING_ON).toBool() ||
        slot(m_model, MeetingEvent::FLEX_PAPER_SHARING_ON).toBool();
    if (other && m_model->isScreenSharing())
        stopScreenSharing();
}

void PresenterDisplay::setStateDescription(const QString &text)
{
    if (text == m_stateDescription)
        return;
    m_stateDescription = text;
    Q_EMIT stateDescriptionChanged();
}

void PresenterDisplay::pressStop()
{
    // Going through the event rather than calling stopScreenSharing() directly lets other
    // listeners hear the press too.
    m_model->messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::ON_BUTTON_SCREENSHARE_STOP, true));
}

void PresenterDisplay::pressTips() { PL_ScreenSharingTips::open(); }

void PresenterDisplay::setState(State state)
{
    // Setting the same state again neither logs nor signals, so subclasses can call this from
    // several paths without checking first.
    if (state == m_state)
        return;
    m_state = state;
    session::LogManager::debugLog(u"state: "_s + PresenterStates::name(state), m_category);
    Q_EMIT stateChanged();
}

void PresenterDisplay::dispatchPublished(QStringView type)
{
    m_model->messageTarget()->dispatchEvent(ScreenSharePublishEvent(type, this));
}

} // namespace screenshare
