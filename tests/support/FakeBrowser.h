#pragma once

// A browser that remembers what it was asked to open.

#include "platform/device/Browser.h"

#include <vector>

namespace testing_support {

class FakeBrowser final : public device::Browser
{
public:
    struct Opened
    {
        QUrl url;
        QString windowName;
    };
    void open(const QUrl &url, const QString &windowName) override { opened.push_back({url, windowName}); }

    std::vector<Opened> opened;
};

} // namespace testing_support
