#pragma once

// Draws pages of one document on a worker thread for the interface thread,
// which never waits: request() returns at once and pageReady() follows. Pages
// next to the one asked for are drawn ahead, and a few finished pages are kept,
// keyed by page and width, so turning a page is usually instant. The queue of
// waiting pages is short; when it overflows, what was asked for longest ago
// goes first.

#include "platform/swf/Document.h"

#include <QImage>
#include <QObject>
#include <optional>

#include <deque>
#include <list>
#include <memory>

class QThread;

namespace swf {

class PageWorker;

class PageRenderer : public QObject
{
    Q_OBJECT

public:
    static constexpr int queueLimit = 4;
    static constexpr int cacheLimit = 6;

    explicit PageRenderer(std::shared_ptr<const Document> document, QObject *parent = nullptr);
    ~PageRenderer() override;

    int pageCount() const { return m_document->frameCount(); }
    QSize pageSize(int width) const;

    // Asks for page `page` (from 1) drawn `width` pixels wide; pageReady()
    // follows, from the cache on the next turn of the event loop or once drawn.
    // Pages that are not there and widths out of range are ignored.
    void request(int page, int width);
    bool isCached(int page, int width) const;

Q_SIGNALS:
    void pageReady(int page, int width, const QImage &image);

private:
    struct Job
    {
        int page = 0;
        int width = 0;
        bool operator==(const Job &) const = default;
    };

    void enqueue(Job job, bool wanted);
    void startNext();
    void finished(int page, int width, const QImage &image);
    const QImage *cached(Job job) const;

    std::shared_ptr<const Document> m_document;
    QThread *m_thread = nullptr;
    PageWorker *m_worker = nullptr;            // lives on m_thread, deleted when it ends
    std::deque<Job> m_queue;                   // waiting, most urgent first
    std::optional<Job> m_drawing;              // at most one page is on the worker
    std::vector<Job> m_wanted;                 // asked for and not yet delivered
    std::list<std::pair<Job, QImage>> m_cache; // most recently used first
};

} // namespace swf
