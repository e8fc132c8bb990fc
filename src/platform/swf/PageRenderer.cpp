/*
 * Keeps a queue, a cache and a list of undelivered requests on the interface thread, and hands one
 * job at a time to a worker that owns its own Renderer. A request is answered from the cache or
 * queued; startNext() posts the front job, and the worker's drawn signal comes back to finished(),
 * which caches, delivers and starts the next. The containers need no lock because the two threads
 * exchange only queued calls and share only a const document.
 */
#include "platform/swf/PageRenderer.h"

#include "platform/swf/Renderer.h"

#include <QThread>

#include <algorithm>

namespace swf {

// Draws one page at a time on the worker thread.
class PageWorker : public QObject
{
    Q_OBJECT

public:
    explicit PageWorker(std::shared_ptr<const Document> document) : m_renderer(std::move(document)) {}

    // Called by name through the event loop, so it must stay invokable. It emits even for a null
    // image, since the signal is what frees the renderer for its next job.
    Q_INVOKABLE void draw(int page, int width) { Q_EMIT drawn(page, width, m_renderer.render(page, width)); }

Q_SIGNALS:
    // page, width, image; unnamed, since the generated definition names them otherwise
    void drawn(int, int, const QImage &);

private:
    Renderer m_renderer;
};

// The worker is built from m_document, which must stay declared before m_worker. The thread gets
// no parent because it may have to outlive this object.
PageRenderer::PageRenderer(std::shared_ptr<const Document> document, QObject *parent)
    : QObject(parent), m_document(std::move(document)), m_thread(new QThread), m_worker(new PageWorker(m_document))
{
    m_thread->setObjectName(QStringLiteral("swf pages"));
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    // The two objects live on different threads, so the result arrives as a queued call. Once this
    // object is destroyed the connection is gone and a late page is dropped.
    connect(m_worker, &PageWorker::drawn, this, &PageRenderer::finished);
    m_thread->start();
}

PageRenderer::~PageRenderer()
{
    // The worker may still be drawing a page; it finishes on its own and then
    // the thread and the worker delete themselves. Nothing here waits for it.
    m_thread->quit();
}

QSize PageRenderer::pageSize(int width) const { return Renderer(m_document).pageSize(width); }

bool PageRenderer::isCached(int page, int width) const { return cached({page, width}) != nullptr; }

// The pointer is into the cache list and holds only until that entry is evicted. Looking a page up
// here does not count as using it.
const QImage *PageRenderer::cached(Job job) const
{
    const auto found =
        std::find_if(m_cache.begin(), m_cache.end(), [&](const auto &entry) { return entry.first == job; });
    return found == m_cache.end() ? nullptr : &found->second;
}

void PageRenderer::request(int page, int width)
{
    if (page < 1 || page > pageCount() || width < 1 || width > Renderer::maxWidth)
        return;
    const Job job{page, width};
    auto hit = std::find_if(m_cache.begin(), m_cache.end(), [&](const auto &entry) { return entry.first == job; });
    if (hit != m_cache.end()) {
        m_cache.splice(m_cache.begin(), m_cache, hit);
        // A copy, because the entry may be evicted before the queued signal is delivered.
        const QImage image = hit->second;
        QMetaObject::invokeMethod(
            this, "pageReady", Qt::QueuedConnection, Q_ARG(int, page), Q_ARG(int, width), Q_ARG(QImage, image));
    } else {
        enqueue(job, true);
    }
    // The pages either side come next, after what was asked for.
    for (int neighbour : {page + 1, page - 1})
        if (neighbour >= 1 && neighbour <= pageCount() && !cached({neighbour, width}))
            enqueue({neighbour, width}, false);
    startNext();
}

// Suppose page 10 is being drawn with 9 and 11 waiting, and page 20 is requested. It goes to the
// front, then 21 and 19 are each put before the first unrequested page, giving 20, 19, 21, 9, 11;
// that is over the limit of four, so 11 is dropped.
void PageRenderer::enqueue(Job job, bool wanted)
{
    // Noted even when the page is already being drawn ahead, so that finished() knows to deliver
    // it.
    if (wanted && std::find(m_wanted.begin(), m_wanted.end(), job) == m_wanted.end())
        m_wanted.push_back(job);
    if (m_drawing == job)
        return;
    const bool queued = std::find(m_queue.begin(), m_queue.end(), job) != m_queue.end();
    if (!wanted && queued)
        return; // drawing ahead never moves a page back
    m_queue.erase(std::remove(m_queue.begin(), m_queue.end(), job), m_queue.end());
    if (wanted) {
        m_queue.push_front(job);
    } else {
        // Behind every page that was asked for.
        auto position = std::find_if(m_queue.begin(), m_queue.end(), [this](const Job &queued) {
            return std::find(m_wanted.begin(), m_wanted.end(), queued) == m_wanted.end();
        });
        m_queue.insert(position, job);
    }
    while (m_queue.size() > size_t(queueLimit)) {
        const Job dropped = m_queue.back();
        m_queue.pop_back();
        // A dropped request is forgotten here too and gets no pageReady() unless it is asked for
        // again.
        m_wanted.erase(std::remove(m_wanted.begin(), m_wanted.end(), dropped), m_wanted.end());
    }
}

void PageRenderer::startNext()
{
    if (m_drawing || m_queue.empty())
        return;
    const Job job = m_queue.front();
    m_queue.pop_front();
    m_drawing = job;
    QMetaObject::invokeMethod(m_worker, "draw", Qt::QueuedConnection, Q_ARG(int, job.page), Q_ARG(int, job.width));
}

void PageRenderer::finished(int page, int width, const QImage &image)
{
    const Job job{page, width};
    m_drawing.reset();
    // A failed drawing is not cached but is still delivered below, so the requester gets an
    // answer.
    if (!image.isNull()) {
        m_cache.remove_if([&](const auto &entry) { return entry.first == job; });
        m_cache.emplace_front(job, image);
        while (m_cache.size() > size_t(cacheLimit))
            m_cache.pop_back();
    }
    const auto wanted = std::find(m_wanted.begin(), m_wanted.end(), job);
    if (wanted != m_wanted.end()) {
        // Removed before the signal, since a slot may call request() straight away; if that starts
        // a job, the startNext() below finds m_drawing set and does nothing.
        m_wanted.erase(wanted);
        Q_EMIT pageReady(page, width, image);
    }
    startNext();
}

} // namespace swf

#include "PageRenderer.moc"
