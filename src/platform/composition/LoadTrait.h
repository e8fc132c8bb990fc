#pragma once

// An element's load capability on its own: the state it reports and the load
// it starts. A proxy can show one of these in place of its element's own, to
// report the element ready later than the element itself is.

#include "platform/composition/Element.h"

#include <QObject>

namespace composition {

class LoadTrait : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual LoadState loadState() const = 0;
    virtual void load() = 0;

Q_SIGNALS:
    void loadStateChanged(composition::LoadState state);
};

} // namespace composition
