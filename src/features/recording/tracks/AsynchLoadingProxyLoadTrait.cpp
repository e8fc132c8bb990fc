/*
 * Follows the proxied element's load state but holds back ready for kReadyDelayMs. Each other
 * state drops a pending wait and is passed on at once.
 */
#include "features/recording/tracks/AsynchLoadingProxyLoadTrait.h"

namespace recording {

using composition::LoadState;

// The element's present state is copied as it is, so an element that is already ready counts as
// ready without the wait.
AsynchLoadingProxyLoadTrait::AsynchLoadingProxyLoadTrait(composition::Element &proxied, device::Scheduler &scheduler,
                                                         QObject *parent)
    : composition::LoadTrait(parent), m_proxied(&proxied), m_scheduler(scheduler),
      m_calculatedLoadState(proxied.loadState())
{
    connect(&proxied, &composition::Element::loadStateChanged, this, &AsynchLoadingProxyLoadTrait::proxiedStateChanged);
}

void AsynchLoadingProxyLoadTrait::load()
{
    if (m_proxied)
        m_proxied->load();
}

void AsynchLoadingProxyLoadTrait::proxiedStateChanged(LoadState state)
{
    if (state == LoadState::Ready) {
        doCustomLoadLogic();
        return;
    }
    // Cancelled first, so that a timer from an earlier ready cannot report ready after, say, a
    // failure.
    cancelCustomLoadLogic();
    setCalculatedLoadState(state);
}

void AsynchLoadingProxyLoadTrait::cancelCustomLoadLogic() { device::cancelTimer(m_scheduler, m_delay); }

void AsynchLoadingProxyLoadTrait::doCustomLoadLogic()
{
    // A repeated ready starts the wait afresh.
    device::cancelTimer(m_scheduler, m_delay);
    m_delay = m_scheduler.after(this, kReadyDelayMs, [this] {
        m_delay = 0;
        makeReady();
    });
}

void AsynchLoadingProxyLoadTrait::makeReady() { setCalculatedLoadState(LoadState::Ready); }

void AsynchLoadingProxyLoadTrait::setCalculatedLoadState(LoadState state)
{
    if (state == m_calculatedLoadState)
        return;
    m_calculatedLoadState = state;
    Q_EMIT loadStateChanged(state);
}

} // namespace recording
