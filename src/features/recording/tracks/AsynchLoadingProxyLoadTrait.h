#pragma once

// The load capability of a late-ready proxy. It reports its element's load
// states as they come, except ready: a ready element is reported ready only
// once the ready work has run. This class's ready work is a fixed wait;
// subclasses supply work of their own.

#include "platform/composition/Element.h"
#include "platform/composition/LoadTrait.h"
#include "platform/device/Scheduler.h"

#include <QPointer>

namespace recording {

class AsynchLoadingProxyLoadTrait : public composition::LoadTrait
{
    Q_OBJECT
public:
    static constexpr int kReadyDelayMs = 2000;

    AsynchLoadingProxyLoadTrait(composition::Element &proxied, device::Scheduler &scheduler, QObject *parent = nullptr);

    composition::LoadState loadState() const override { return m_calculatedLoadState; }
    // Loading is the element's own.
    void load() override;

    composition::Element *proxiedElement() const { return m_proxied; }

protected:
    // Runs when the element reports ready; ends in makeReady().
    virtual void doCustomLoadLogic();
    // Drops ready work still under way: the element has left ready since it began.
    virtual void cancelCustomLoadLogic();
    void makeReady();
    device::Scheduler &scheduler() const { return m_scheduler; }

private:
    void proxiedStateChanged(composition::LoadState state);
    void setCalculatedLoadState(composition::LoadState state);

    QPointer<composition::Element> m_proxied;
    device::Scheduler &m_scheduler;
    composition::LoadState m_calculatedLoadState;
    device::Scheduler::TimerId m_delay = 0;
};

} // namespace recording
