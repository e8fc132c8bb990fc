#pragma once

// Reads a document off the interface thread, which goes on meanwhile: a deck
// with large pictures takes a while to unpack and decode.

#include "platform/swf/Document.h"

#include <QByteArray>
#include <QObject>

#include <functional>

namespace swf {

// Reads `file` on a thread of its own, then calls `done` on `context`'s thread
// with the result; `done` is skipped if `context` has gone by then.
void readInBackground(QByteArray file, QObject *context, std::function<void(Document::Result)> done,
                      const Limits &limits = {});

} // namespace swf
