/*
 * Stores an element's load state and signals it only when it changes.
 */
#include "platform/composition/Element.h"

namespace composition {

void Element::setLoadState(LoadState state)
{
    if (state == m_loadState)
        return;
    m_loadState = state;
    Q_EMIT loadStateChanged(state);
}

} // namespace composition
