#pragma once

// The system browser, as the client uses it: it opens web addresses from
// outside only when they are http or https.

#include <QUrl>

namespace app {

class Browser
{
public:
    virtual ~Browser() = default;
    // Opens the address in the system browser; false (and logged) when it is
    // not an http or https address or the system cannot open it.
    bool openWebAddress(const QUrl &url);

protected:
    virtual bool open(const QUrl &url);
};

} // namespace app
