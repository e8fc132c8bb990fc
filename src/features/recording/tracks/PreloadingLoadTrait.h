#pragma once

// The load capability of a preloading proxy. It starts its element loading
// the moment it is made; once the element is ready it plays it muted for
// 500 ms, pauses it and seeks it back to its start, and only then reports
// ready, with the element's sound as it was before.

#include "features/recording/tracks/AsynchLoadingProxyLoadTrait.h"

namespace recording {

class PreloadingLoadTrait : public AsynchLoadingProxyLoadTrait
{
    Q_OBJECT
public:
    static constexpr int kPreloadPlayMs = 500;

    PreloadingLoadTrait(composition::Element &element, device::Scheduler &scheduler, QObject *parent = nullptr);

protected:
    void doCustomLoadLogic() override;
    void cancelCustomLoadLogic() override;

private:
    void pauseAndRewind();
    void seekToStart();

    bool m_wasMuted = false;
    bool m_preloading = false; // muted by the ready work, which has not ended
    device::Scheduler::TimerId m_playing = 0;
    QMetaObject::Connection m_waitForSeek;
};

} // namespace recording
