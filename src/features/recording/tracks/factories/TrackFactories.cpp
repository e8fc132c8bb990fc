#include "features/recording/tracks/factories/TrackFactories.h"

#include "features/recording/tracks/factories/TrackFactoryVersion1.h"
#include "features/recording/tracks/factories/TrackFactoryVersion2.h"

#include <array>
#include <functional>

namespace recording {

std::unique_ptr<ITrackFactory> createTrackFactory(double version)
{
    struct Entry
    {
        double version;
        std::unique_ptr<ITrackFactory> (*make)();
    };
    static constexpr std::array<Entry, 2> factories{{
        {1, []() -> std::unique_ptr<ITrackFactory> { return std::make_unique<TrackFactoryVersion1>(); }},
        {2, []() -> std::unique_ptr<ITrackFactory> { return std::make_unique<TrackFactoryVersion2>(); }},
    }};
    // Compared one by one, so that a version that is not a number matches none.
    for (const Entry &entry : factories) {
        if (entry.version == version)
            return entry.make();
    }
    return nullptr;
}

} // namespace recording
