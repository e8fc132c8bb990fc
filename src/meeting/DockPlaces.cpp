/*
 * Places two equal panels about the dock's middle: a 400 wide dock gives width 188, list at 12,
 * chat at 200.
 */
#include "meeting/DockPlaces.h"

#include <algorithm>
#include <cmath>

namespace meeting {

DockPlaces dockPlaces(double dockWidth)
{
    const double dock = std::isfinite(dockWidth) ? std::max(0.0, dockWidth) : 0;
    const double middle = dock / 2;
    const double width = std::clamp(middle - kDockEdgeMargin, 0.0, kDockedPanelWidth);
    return {width, middle - width, middle};
}

} // namespace meeting
