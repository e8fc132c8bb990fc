/*
 * Passes a URL to the desktop's handler, logging when that fails, and turns raw text into a URL or
 * nothing.
 */
#include "platform/device/Browser.h"

#include <QDesktopServices>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcBrowser, "velmora.device.browser")

namespace device {

void DesktopBrowser::open(const QUrl &url, const QString &windowName)
{
    // toDisplayString() leaves out a password, so none reaches the log.
    qCInfo(lcBrowser) << "opening" << url.toDisplayString() << "in" << windowName;
    if (!QDesktopServices::openUrl(url))
        qCWarning(lcBrowser) << "the system could not open" << url.toDisplayString();
}

std::optional<QUrl> webAddress(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::TolerantMode);
    // "example.com/a" has no scheme, so it counts as relative and is refused.
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return std::nullopt;
    return url;
}

} // namespace device
