#pragma once

// The device's "open an address": hands a web address to the system browser.
// Addresses from outside reach it only through webAddress(), which lets
// nothing but absolute http and https through.

#include <QString>
#include <QUrl>

#include <optional>

namespace device {

class Browser
{
public:
    virtual ~Browser() = default;
    // Opens `url` in the browser; `windowName` is the window the sender asked
    // for ("_blank", "_self", a name), which a system browser may ignore.
    virtual void open(const QUrl &url, const QString &windowName) = 0;
};

// The system browser, through the desktop's URL handler.
class DesktopBrowser final : public Browser
{
public:
    void open(const QUrl &url, const QString &windowName) override;
};

// `text` as an absolute http or https address with a host; none otherwise
// (javascript:, data:, file:, relative or malformed text).
std::optional<QUrl> webAddress(const QString &text);

} // namespace device
