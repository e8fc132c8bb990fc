/*
 * Lets an address through to the desktop only after checking its scheme and host, with the actual
 * opening in a virtual method that a subclass can replace.
 */
#include "app/Browser.h"

#include "session/LogManager.h"

#include <QDesktopServices>

using namespace Qt::StringLiterals;

namespace app {

bool Browser::openWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    // An http address without a host is refused too.
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty()) {
        session::LogManager::errorLog(u"not opening an address that is not on the web: "_s + url.toString(),
                                      u"Browser"_s);
        return false;
    }
    return open(url);
}

bool Browser::open(const QUrl &url) { return QDesktopServices::openUrl(url); }

} // namespace app
