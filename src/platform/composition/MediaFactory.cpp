/*
 * Splits an RTMP address into the application to connect to and the stream name to play there, and
 * builds a stream element from both. nameStart() finds the split, the two accessors cut on either
 * side of it, and createMediaElement() turns a failed split into a warning and a null result.
 */
#include "platform/composition/MediaFactory.h"

#include "platform/composition/Logging.h"
#include "platform/rtmp/Connection.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace composition {

namespace {

constexpr QStringView kScheme = u"rtmp://";

// Where the stream's name begins in the address, or -1.
qsizetype nameStart(const StreamingURLResource &resource)
{
    if (!resource.url.startsWith(kScheme))
        return -1;
    // host, application, and the instance when the address holds one
    const int segments = resource.urlIncludesFMSApplicationInstance ? 3 : 2;
    qsizetype at = kScheme.size();
    for (int i = 0; i < segments; ++i) {
        const qsizetype slash = resource.url.indexOf(u'/', at);
        // A missing slash gives -1 and an empty segment gives `at` itself, so this one test
        // refuses both.
        if (slash <= at)
            return -1;
        at = slash + 1;
    }
    return at < resource.url.size() ? at : -1;
}

} // namespace

QString StreamingURLResource::connectionAddress() const
{
    const qsizetype at = nameStart(*this);
    // The slash before the name is left out too: with host "host" and application "app" the name
    // starts at 7 + 5 + 4 = 16, and the first 15 characters are kept.
    return at < 0 ? QString() : url.left(at - 1);
}

QString StreamingURLResource::streamName() const
{
    const qsizetype at = nameStart(*this);
    return at < 0 ? QString() : url.mid(at);
}

MediaFactory::MediaFactory(device::Scheduler &scheduler) : m_scheduler(scheduler) {}

std::unique_ptr<StreamElement> MediaFactory::createMediaElement(const StreamingURLResource &resource)
{
    const QUrl address(resource.connectionAddress(), QUrl::StrictMode);
    const QString name = resource.streamName();
    if (!address.isValid() || address.host().isEmpty() || name.isEmpty()) {
        qCWarning(lcComposition) << "not a recorded stream's address:" << resource.url;
        return nullptr;
    }
    auto connection = std::make_unique<rtmp::Connection>(m_scheduler);
    connection->setProxyType(rtmp::Connection::ProxyType::None);
    connection->setConnectTimeout(kConnectTimeoutMs);
    auto element = std::make_unique<StreamElement>(*connection, name, resource.clipStartMs, resource.durationMs);
    element->setResource(resource);
    rtmp::Connection *raw = connection.release();
    raw->setParent(element.get()); // it goes after the element's stream
    // Comes last, so that the element is already listening to the connection's status when the
    // attempt starts.
    raw->connectTo(address);
    return element;
}

} // namespace composition
