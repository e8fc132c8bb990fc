/*
 * Fetches a document over HTTP, has it parsed in the background and then shows one page at a time
 * as an image. loadSwf leads to received and on to either a swapped-in document or fail; the old
 * document stays up until the new one has parsed. Each load or unload raises m_generation, and an
 * answer carrying an older number is dropped. Page moves and width changes both end in
 * requestImage, and the renderer answers later through pageReady.
 */
#include "PDF2SWFLoader.h"

#include "Logging.h"
#include "platform/swf/BackgroundReader.h"
#include "platform/swf/PageRenderer.h"
#include "session/KissMetrics.h"

#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace slides {

PDF2SWFLoader::PDF2SWFLoader(device::Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_http(scheduler, {kMaxDocumentBytes, 30'000})
{}

PDF2SWFLoader::~PDF2SWFLoader() = default;

void PDF2SWFLoader::loadSwf(const QString &address)
{
    qCInfo(lcSlides).noquote() << "loading the document" << web::displayUrl(QUrl(address));
    m_transfer.cancel();
    // Cancelling stops the transfer but not a background read already started; the new number
    // makes that read's result stale.
    const quint64 generation = ++m_generation;
    m_loading = true;
    m_loadingAddress = address;
    m_transfer = m_http.get(
        QUrl(address),
        this,
        [this](qint64 loaded, qint64 total) { Q_EMIT onLoadingProgress(loaded, total); },
        [this, generation](const web::HttpReply &reply) { received(generation, reply); });
    // Sent after the state is set, so a listener already finds isLoading() true and holds()
    // matching the new address.
    Q_EMIT onDocumentLoading();
}

void PDF2SWFLoader::received(quint64 generation, const web::HttpReply &reply)
{
    if (generation != m_generation)
        return;
    if (!reply.ok()) {
        fail(reply.error);
        return;
    }
    Q_EMIT onLoadingProgress(reply.body.size(), reply.body.size());
    swf::readInBackground(reply.body, this, [this, generation](swf::Document::Result result) {
        // Checked a second time because another load or an unload may have come while the document
        // was being read.
        if (generation != m_generation)
            return;
        if (!result.document) {
            fail(result.message);
            return;
        }
        if (result.document->frameCount() == 0) {
            fail(u"The document has no pages."_s);
            return;
        }
        m_loading = false;
        m_loadedAddress = std::exchange(m_loadingAddress, QString());
        // The renderer must get the shared document before the next line moves it out of the
        // result.
        m_renderer = std::make_unique<swf::PageRenderer>(result.document);
        m_document = std::move(result.document);
        connect(
            m_renderer.get(), &swf::PageRenderer::pageReady, this, [this](int page, int width, const QImage &image) {
                // A picture drawn for a page or width since left behind is ignored.
                if (page == m_page && width == m_viewWidth) {
                    m_image = image;
                    m_imagePage = page;
                    Q_EMIT pageImageChanged();
                }
            });
        const QRectF stage = m_document->stage();
        // A SWF stage is measured in twips, 20 to a pixel: 12800 twips make a slide 640 wide.
        m_slideWidth = stage.width() / 20;
        m_slideHeight = stage.height() / 20;
        qCInfo(lcSlides) << "document loaded with" << m_document->frameCount() << "pages";
        // With page 0, showPage cannot mistake the new document's page 3 for the old one's and
        // skip it. It also holds back drawing while documentChanged lets the view set its width
        // for the new shape.
        m_page = 0;
        Q_EMIT documentChanged();
        showPage(StartAtPage >= 1 && StartAtPage <= m_document->frameCount() ? StartAtPage : 1);
        Q_EMIT onDocumentLoaded();
    });
}

// The document shown before, its address and its page are left as they were.
void PDF2SWFLoader::fail(const QString &error)
{
    m_loading = false;
    m_loadingAddress.clear();
    qCWarning(lcSlides).noquote() << "the document did not load:" << error;
    session::KissMetrics::recordEventWithProperty(session::KissMetricsEvents::SLIDES_OPEN_ERROR, u"Error", error);
    Q_EMIT onDocumentLoadedError(error);
}

int PDF2SWFLoader::getTotalPages() const { return m_document ? m_document->frameCount() : 0; }

void PDF2SWFLoader::gotoPage(const amf::Value &page)
{
    if (!m_document || !page.isNumber())
        return;
    const double number = page.toNumber();
    // Fractions, NaN and pages outside the document are ignored: of 10 pages, 2.5, 0 and 11 all
    // leave the current page.
    if (number != std::floor(number) || number < 1 || number > getTotalPages())
        return;
    showPage(int(number));
}

void PDF2SWFLoader::prevPage()
{
    if (m_document && m_page > 1)
        showPage(m_page - 1);
}

void PDF2SWFLoader::nextPage()
{
    if (m_document && m_page < getTotalPages())
        showPage(m_page + 1);
}

void PDF2SWFLoader::firstPage()
{
    if (m_document)
        showPage(1);
}

void PDF2SWFLoader::lastPage()
{
    if (m_document)
        showPage(getTotalPages());
}

void PDF2SWFLoader::unloadDocument()
{
    qCInfo(lcSlides) << "unloading the document";
    m_transfer.cancel();
    m_loading = false;
    m_loadingAddress.clear();
    m_loadedAddress.clear();
    // Makes the result of a read still under way stale, so it cannot bring a document back after
    // the unload.
    ++m_generation;
    const bool had = m_document != nullptr;
    m_renderer.reset();
    m_document.reset();
    m_page = 0;
    m_slideWidth = m_slideHeight = 0;
    m_image = {};
    if (had) {
        Q_EMIT documentChanged();
        Q_EMIT pageChanged();
    }
    Q_EMIT pageImageChanged();
}

void PDF2SWFLoader::setViewWidth(int pixels)
{
    pixels = std::clamp(pixels, 0, kMaxPageWidth);
    if (pixels == m_viewWidth)
        return;
    m_viewWidth = pixels;
    requestImage();
}

void PDF2SWFLoader::showPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    Q_EMIT pageChanged();
    requestImage();
}

// Needs a document, a page and a width; whichever arrives last triggers the drawing.
void PDF2SWFLoader::requestImage()
{
    if (m_renderer && m_page > 0 && m_viewWidth > 0)
        m_renderer->request(m_page, m_viewWidth);
}

} // namespace slides
