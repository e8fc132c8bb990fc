/*
 * Supplies the greeting shown before the meeting screen is ready, with its pictures chosen once
 * from the launch values. An empty or unusable background address falls back to the built-in
 * picture, while the logo has no such fallback.
 */
#include "meeting/AttendeeWaitingScreen.h"

#include "meeting/MainSlots.h"
#include "session/PL_ModelLocator.h"

using namespace Qt::StringLiterals;

namespace meeting {

AttendeeWaitingScreen::AttendeeWaitingScreen(QObject *parent) : QObject(parent)
{
    // Connected before update() runs, so a title announced during that call is not missed.
    connect(&m_info, &MeetingInfo::titleArrived, this, [this] {
        if (m_visible)
            return;
        m_visible = true;
        Q_EMIT visibleChanged();
    });
    m_info.update();
    const auto *launch = session::PL_ModelLocator::getInstance()->rootVariableVO();
    m_background = backgroundFor(launch->bg());
    m_logo = logoFor(launch->logo());
}

QUrl AttendeeWaitingScreen::builtInBackground() { return QUrl(u"qrc:/Velmora/Meeting/sunrise.png"_s); }

QUrl AttendeeWaitingScreen::backgroundFor(const QString &bg)
{
    // An address naming the built-in picture keeps it.
    if (bg.isEmpty() || bg.contains(u"sunrise"))
        return builtInBackground();
    const QUrl outside = outsidePictureAddress(bg);
    return outside.isEmpty() ? builtInBackground() : outside;
}

QUrl AttendeeWaitingScreen::logoFor(const QString &logo) { return outsidePictureAddress(logo); }

} // namespace meeting
