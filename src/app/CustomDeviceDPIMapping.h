#pragma once

// The interface density the client lays itself out for, from the screen.

#include <QString>

namespace app {

struct ScreenMetrics
{
    QString operatingSystem; // the system's name, e.g. "Linux 6.1" or "iPad OS 17"
    int horizontalPixels = 0;
    int verticalPixels = 0;
    double dpi = 0;
};

// The density class, 160, 240 or 320, or for dense screens the class the
// toolkit derives from the density itself.
int runtimeDPI(const ScreenMetrics &screen);

// The toolkit's own class for a density: the nearest of 120, 160, 240, 320, 480 and 640.
int toolkitDensityClass(double dpi);

} // namespace app
