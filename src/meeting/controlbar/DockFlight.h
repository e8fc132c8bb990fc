#pragma once

// The path of a panel's snapshot flying into its bar button or out of it,
// worked out from the places the components report. Pure geometry, so that
// the rules can be read and tested apart from the animation that draws them.

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace meeting {

struct DockFlight
{
    QRectF from;
    QRectF to;
    double fromOpacity = 1;
    double toOpacity = 0;
    int durationMs = 0;

    friend bool operator==(const DockFlight &, const DockFlight &) = default;
};

// The meeting screen's first moments, when dockings are made without a show.
constexpr qint64 kDockQuietPeriodMs = 10000;
constexpr int kMoveFromDockDurationMs = 1000;

// Whether a docking call shows its flight: always when forced, otherwise only
// once the quiet period after loading is over. A screen that has not loaded
// yet (`timeLoaded` < 0) is inside it.
bool dockFlightShows(qint64 now, qint64 timeLoaded, bool force);

// Into the dock: from the source's place and size to nothing at the target's
// centre, fading out.
DockFlight flightIntoDock(QRectF source, QRectF dockTarget, double sourceOpacity);

// Out of the dock: from the button to the destination's place, both in the
// screen's coordinates (so the bar above is already counted in), growing to
// the destination's width and fading to a fifth; a coordinate below 0 becomes 0.
DockFlight flightOutOfDock(QSizeF source, QPointF buttonInScreen, QRectF destinationInScreen);

} // namespace meeting
