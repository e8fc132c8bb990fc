/*
 * Connects playback start-up to the registered track factories through three functions. The build
 * puts the new factory into the model, and the root container is later looked up there, so it
 * reads as null until a build has succeeded.
 */
#include "TrackBuild.h"

#include "features/recording/tracks/ITrackFactory.h"
#include "features/recording/tracks/TrackCommands.h"
#include "features/recording/tracks/factories/TrackFactories.h"

#include "platform/composition/MediaContainer.h"
#include "session/PL_ModelLocator.h"

namespace recording {

TrackBuild TrackBuild::registered()
{
    TrackBuild tracks;
    tracks.isTrackCommand = [](const RecordingCommand &c, int version) {
        return recording::isTrackCommand(c, version);
    };
    tracks.build = [](int version, const RecordingScript &items) {
        std::unique_ptr<ITrackFactory> factory = createTrackFactory(version);
        if (!factory)
            return false;
        session::PL_ModelLocator &m = *session::PL_ModelLocator::getInstance();
        ITrackFactory *made = factory.get();
        // The raw pointer taken beforehand stays usable after release(). The factory is in the
        // model before it builds its tracks.
        m.setTrackFactory(factory.release());
        trackItemsArray() = items;
        made->processTrackArray(items);
        return true;
    };
    tracks.rootContainer = []() -> QObject * {
        const auto *factory = qobject_cast<ITrackFactory *>(session::PL_ModelLocator::getInstance()->trackFactory());
        return factory ? factory->getRootContainer() : nullptr;
    };
    return tracks;
}

} // namespace recording
