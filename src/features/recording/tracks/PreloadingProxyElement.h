#pragma once

// The proxy every recorded stream of a playback is wrapped in: its stream
// starts loading the moment the proxy is made, and shows itself to the
// composition only after it has played a little, muted, and gone back to
// its start, so that it plays from its first frame when the clock gets there.

#include "features/recording/tracks/AsynchLoadingProxyElement.h"

namespace recording {

class PreloadingProxyElement : public AsynchLoadingProxyElement
{
    Q_OBJECT
public:
    PreloadingProxyElement(std::unique_ptr<composition::Element> element, device::Scheduler &scheduler,
                           QObject *parent = nullptr);

protected:
    std::unique_ptr<AsynchLoadingProxyLoadTrait> createAsynchLoadingProxyLoadTrait() override;
};

} // namespace recording
