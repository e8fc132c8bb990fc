#pragma once

// Where the docked attendee list and chat hang under the control bar: side by
// side about the middle of the screen and touching, the list on the left, so
// that nothing of the stage shows between two open panels. Each is as wide as
// half the screen allows, less a margin at the screen's edge, up to its own width.

namespace meeting {

struct DockPlaces
{
    double width;
    double listX;
    double chatX;
};

inline constexpr double kDockedPanelWidth = 264;
inline constexpr double kDockEdgeMargin = 12;

DockPlaces dockPlaces(double dockWidth);

} // namespace meeting
