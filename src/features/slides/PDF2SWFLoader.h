#pragma once

// Loads a converted document (a paged movie, one page a frame) from its
// address and moves between its pages. The document is read off the
// interface thread and its pages are drawn there too, at the width the view
// asks for, with the neighbouring pages drawn ahead.

#include "platform/amf/Value.h"
#include "platform/swf/Document.h"
#include "platform/web/HttpClient.h"

#include <QImage>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace swf {
class PageRenderer;
}

namespace slides {

class PDF2SWFLoader : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the slide viewer panel")
    Q_PROPERTY(int currentPage READ getCurrPage NOTIFY pageChanged)
    Q_PROPERTY(int totalPages READ getTotalPages NOTIFY documentChanged)
    Q_PROPERTY(double slideWidth READ slideWidth NOTIFY documentChanged)
    Q_PROPERTY(double slideHeight READ slideHeight NOTIFY documentChanged)
    Q_PROPERTY(QImage pageImage READ pageImage NOTIFY pageImageChanged)
    // The page that pageImage shows, 0 while there is none.
    Q_PROPERTY(int imagePage READ imagePage NOTIFY pageImageChanged)

public:
    static constexpr qint64 kMaxDocumentBytes = 128 << 20;
    static constexpr int kMaxPageWidth = 8192;

    explicit PDF2SWFLoader(device::Scheduler &scheduler, QObject *parent = nullptr);
    ~PDF2SWFLoader() override;

    // Starts loading the document at `address`, replacing a load still running.
    void loadSwf(const QString &address);
    void gotoPage(const amf::Value &page);
    int getCurrPage() const { return m_document ? m_page : 0; }
    int getTotalPages() const;
    void prevPage();
    void nextPage();
    void firstPage();
    void lastPage();
    // Stops a load still running too.
    void unloadDocument();
    bool isLoaded() const { return m_document != nullptr; }
    // Whether a load has started and neither completed nor failed yet.
    bool isLoading() const { return m_loading; }
    // Whether the document at `address` is the one shown, or the one loading in its place.
    bool holds(const QString &address) const
    {
        return m_loading ? address == m_loadingAddress : m_document && address == m_loadedAddress;
    }

    // The page to show once a load completes; the first where the document has no such page.
    int StartAtPage = 1;
    double slideWidth() const { return m_slideWidth; }
    double slideHeight() const { return m_slideHeight; }

    // The width in device pixels at which the view shows the page.
    Q_INVOKABLE void setViewWidth(int pixels);
    QImage pageImage() const { return m_image; }
    int imagePage() const { return m_image.isNull() ? 0 : m_imagePage; }

Q_SIGNALS:
    void onDocumentLoading();
    void onLoadingProgress(qint64 loaded, qint64 total);
    void onDocumentLoaded();
    void onDocumentLoadedError(const QString &error);
    void documentChanged();
    void pageChanged();
    void pageImageChanged();

private:
    void received(quint64 generation, const web::HttpReply &reply);
    void fail(const QString &error);
    void showPage(int page);
    void requestImage();

    web::HttpClient m_http;
    web::Transfer m_transfer;
    quint64 m_generation = 0; // which load an answer belongs to
    bool m_loading = false;
    QString m_loadingAddress;
    QString m_loadedAddress;
    std::shared_ptr<const swf::Document> m_document;
    std::unique_ptr<swf::PageRenderer> m_renderer;
    int m_page = 0;
    int m_viewWidth = 0;
    double m_slideWidth = 0;
    double m_slideHeight = 0;
    QImage m_image;
    int m_imagePage = 0;
};

} // namespace slides
