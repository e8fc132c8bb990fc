/*
 * Reads and writes the main shared object's slots by name, looking the object up in the model on
 * each call, so no pointer to it is kept between calls.
 */
#include "meeting/MainSlots.h"

#include "session/PL_ModelLocator.h"
#include "session/ServerCalls.h"
#include "session/SharedObjectProxy.h"

namespace meeting {

amf::Value mainSlot(QStringView name)
{
    // Without an object of this type the result is an empty value.
    auto *slots = qobject_cast<session::SharedSlots *>(session::PL_ModelLocator::getInstance()->plMainSharedObject());
    return slots ? slots->getProperty(name) : amf::Value();
}

void setMainSlot(const QString &name, const amf::Value &value)
{
    // Writing needs the proxy type; with another object, or none, the value is dropped silently.
    if (auto *proxy =
            qobject_cast<session::SharedObjectProxy *>(session::PL_ModelLocator::getInstance()->plMainSharedObject()))
        proxy->setProperty(name, value);
}

QString mainSlotText(QStringView name)
{
    const amf::Value value = mainSlot(name);
    // Numbers and dates are the server's business to format; a record or list is not a text.
    return value.isString() || value.isNumber() ? value.toString() : QString();
}

QUrl outsidePictureAddress(const QString &text)
{
    // Strict parsing refuses malformed text instead of repairing it. A relative path has no scheme
    // and gives an empty address, as does "file:".
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return {};
    return url;
}

} // namespace meeting
