/*
 * Maps a screen to a density class, with fixed rules for iPads and for screens below 200 dpi
 * before the nearest class is sought.
 */
#include "app/CustomDeviceDPIMapping.h"

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace app {

int toolkitDensityClass(double dpi)
{
    static constexpr std::array classes{120, 160, 240, 320, 480, 640};
    int best = classes.front();
    for (int c : classes) {
        // A tie keeps the lower class: 200 is 40 away from both 160 and 240 and gives 160.
        if (std::abs(dpi - c) < std::abs(dpi - best))
            best = c;
    }
    return best;
}

int runtimeDPI(const ScreenMetrics &screen)
{
    if (screen.operatingSystem.contains(u"iPad"_s))
        return (screen.horizontalPixels > 2000 || screen.verticalPixels > 2000) ? 320 : 160;
    if (screen.dpi < 200)
        return screen.verticalPixels < 800 ? 160 : 240;
    return toolkitDensityClass(screen.dpi);
}

} // namespace app
