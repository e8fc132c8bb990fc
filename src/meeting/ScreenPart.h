#pragma once

// A part of the meeting screen that another folder builds: the object, which
// owns the part's state and rules, and the skin that draws it.

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

namespace meeting {

struct ScreenPart
{
    std::unique_ptr<QObject> object;
    QUrl skin;
};

// Makes a part when the screen needs it; an empty maker leaves its place empty.
using ScreenPartMaker = std::function<ScreenPart()>;

} // namespace meeting
