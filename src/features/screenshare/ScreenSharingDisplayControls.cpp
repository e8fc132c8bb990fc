/*
 * Turns presses on the strip into signals and, for full screen, into a change of the model plus a
 * bus event. Zoom is left to the owner display, which listens to the signals, while full screen is
 * switched here directly.
 */
#include "ScreenSharingDisplayControls.h"

#include "PictureFit.h"
#include "ScreenShareDisplay.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"

namespace screenshare {

ScreenSharingDisplayControls::ScreenSharingDisplayControls(ScreenShareDisplay &owner) : QObject(&owner), m_owner(&owner)
{}

void ScreenSharingDisplayControls::setUserName(const QString &name)
{
    if (name == m_userName)
        return;
    m_userName = name;
    Q_EMIT userNameChanged();
}

void ScreenSharingDisplayControls::pressFit()
{
    // Asks for the opposite of the owner's present zoom: fitted leads to actual size, anything
    // else back to fitted. With the owner gone it asks for fitted.
    if (m_owner && m_owner->zoomDisplayType() == ScreenSharingZoomDisplayTypes::FIT_TO_SCREEN)
        Q_EMIT onActualSize();
    else
        Q_EMIT onFitScreen();
}

void ScreenSharingDisplayControls::pressMaximize()
{
    auto *model = session::PL_ModelLocator::getInstance();
    const bool fullScreen = !model->isFullScreen();
    // Stored before the signal and the event, so whoever handles them already reads the new value
    // from the model. The event carries that value too: from windowed, both say true.
    model->setIsFullScreen(fullScreen);
    Q_EMIT onMaximize();
    model->messageTarget()->dispatchEvent(
        session::MeetingEvent(session::MeetingEvent::TAB_FULLSCREEN_LOCAL, true, false, fullScreen));
}

} // namespace screenshare
