#include "platform/composition/GapElement.h"

#include "platform/composition/Logging.h"

namespace composition {

GapElement::GapElement(qint64 durationMs, QObject *parent) : Element(parent), m_duration(durationMs)
{
    // A segment timed before the end of the one before it would give a negative gap; it takes no time.
    if (m_duration < 0) {
        qCWarning(lcComposition) << "a gap of" << durationMs << "ms takes no time";
        m_duration = 0;
    }
    setLoadState(LoadState::Ready);
}

Capabilities GapElement::capabilities() const
{
    return Capability::Load | Capability::Play | Capability::Pause | Capability::Seek | Capability::Time;
}

} // namespace composition
