/*
 * Decides whether a docking is drawn and works out where its flight starts and ends, keeping no
 * state between calls.
 */
#include "meeting/controlbar/DockFlight.h"

#include "session/Constants.h"

#include <algorithm>

namespace meeting {

bool dockFlightShows(qint64 now, qint64 timeLoaded, bool force)
{
    if (force)
        return true;
    // With `timeLoaded` at 5000, a call at 14999 is still quiet and one at 15000 shows its flight.
    return timeLoaded >= 0 && now - timeLoaded >= kDockQuietPeriodMs;
}

DockFlight flightIntoDock(QRectF source, QRectF dockTarget, double sourceOpacity)
{
    // A target at (100, 40), 60 wide and 20 high, gives the end point (130, 50).
    const QPointF end(dockTarget.x() + dockTarget.width() / 2, dockTarget.y() + dockTarget.height() / 2);
    return {source, QRectF(end, QSizeF(0, 0)), sourceOpacity, 0, int(session::PL_Constants::MOVE_TO_DOCK_DURATION)};
}

DockFlight flightOutOfDock(QSizeF source, QPointF buttonInScreen, QRectF destination)
{
    // A destination at (-30, 80) ends the flight at (0, 80). Only the width comes from the
    // destination; the height stays the source's.
    const QPointF end(std::max(0.0, destination.x()), std::max(0.0, destination.y()));
    return {QRectF(buttonInScreen, source),
            QRectF(end, QSizeF(destination.width(), source.height())),
            1,
            0.2,
            kMoveFromDockDurationMs};
}

} // namespace meeting
