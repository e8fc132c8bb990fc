#include "platform/swf/BackgroundReader.h"

#include <QThread>

namespace swf {

void readInBackground(QByteArray file, QObject *context, std::function<void(Document::Result)> done,
                      const Limits &limits)
{
    auto result = std::make_shared<Document::Result>();
    QThread *thread =
        QThread::create([file = std::move(file), limits, result] { *result = Document::parse(file, limits); });
    // The thread's own signal carries the news, so nothing on the worker
    // touches `context`, which may be going away meanwhile.
    QObject::connect(
        thread, &QThread::finished, context, [result, done = std::move(done)] { done(std::move(*result)); });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->setObjectName(QStringLiteral("swf reader"));
    thread->start();
}

} // namespace swf
