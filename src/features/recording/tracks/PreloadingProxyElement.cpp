/*
 * Wraps a stream with a load trait that plays it briefly before reporting it ready.
 */
#include "features/recording/tracks/PreloadingProxyElement.h"

#include "features/recording/tracks/PreloadingLoadTrait.h"

namespace recording {

PreloadingProxyElement::PreloadingProxyElement(std::unique_ptr<composition::Element> element,
                                               device::Scheduler &scheduler, QObject *parent)
    : AsynchLoadingProxyElement(scheduler, parent)
{
    // Called here, not in the base constructor, so that the override below is the one used.
    wrap(std::move(element));
}

std::unique_ptr<AsynchLoadingProxyLoadTrait> PreloadingProxyElement::createAsynchLoadingProxyLoadTrait()
{
    return std::make_unique<PreloadingLoadTrait>(*element(), scheduler());
}

} // namespace recording
