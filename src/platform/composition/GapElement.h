#pragma once

// An empty element of a fixed length: it shows and sounds nothing, and lets
// the time between recorded segments pass.

#include "platform/composition/Element.h"

namespace composition {

class GapElement final : public Element
{
    Q_OBJECT
public:
    explicit GapElement(qint64 durationMs, QObject *parent = nullptr);

    qint64 duration() const override { return m_duration; }
    Capabilities capabilities() const override;
    void seekTo(qint64) override {}
    void advanceTo(qint64) override {}
    void setPlaying(bool) override {}

private:
    qint64 m_duration;
};

} // namespace composition
