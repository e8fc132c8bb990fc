#pragma once

// Hand-made command lists for the track tests, and a one-line picture of what
// a factory built: each track as its gaps and streams, in order.

#include "features/recording/RecordingCommand.h"
#include "features/recording/tracks/AsynchLoadingProxyElement.h"
#include "platform/composition/CompositeElement.h"
#include "platform/composition/GapElement.h"
#include "platform/composition/MediaFactory.h"

#include <QStringList>

namespace testing_support {

inline std::shared_ptr<recording::RecordingCommand> command(double time, const QString &name,
                                                            amf::Value arguments = amf::Value::object())
{
    return std::make_shared<recording::RecordingCommand>(time, name, std::move(arguments), QString());
}

// "gap 5000", "77/audio_chat from 10", "missing 77/X.1" (a proxy whose stream has no address any more).
inline QString describe(const composition::Element &element)
{
    using namespace Qt::StringLiterals;
    if (const auto *gap = qobject_cast<const composition::GapElement *>(&element))
        return u"gap %1"_s.arg(gap->duration());
    if (const auto *proxy = qobject_cast<const recording::AsynchLoadingProxyElement *>(&element)) {
        const composition::StreamingURLResource *resource = proxy->resource();
        if (!resource || resource->isEmpty())
            return u"missing"_s;
        return resource->streamName() + u" from %1"_s.arg(resource->clipStartMs);
    }
    if (const auto *composite = qobject_cast<const composition::CompositeElement *>(&element)) {
        QStringList parts;
        for (const auto &child : composite->children())
            parts.append(describe(*child));
        return parts.join(u", "_s);
    }
    return u"?"_s;
}

} // namespace testing_support
