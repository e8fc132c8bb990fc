/*
 * Runs one file transfer as an object that outlives the dialog that began it. start() creates the
 * upload, records it as the running one and hands its handlers to the HTTP client. The reply leads
 * to completed() or failed(), and both finish through end(), which announces the result and
 * schedules deletion.
 */
#include "DocumentUpload.h"

#include "FlexPaperManager.h"
#include "Logging.h"
#include "controls/CustomAlert.h"
#include "platform/device/Scheduler.h"
#include "session/KissMetrics.h"
#include "session/PL_ModelLocator.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;
using session::KissMetrics;
using session::KissMetricsEvents;

namespace slides {

// A QPointer turns null by itself if the upload is destroyed along with its parent, so running()
// never returns a dangling pointer.
QPointer<DocumentUpload> DocumentUpload::s_running;

DocumentUpload::DocumentUpload(device::Scheduler &scheduler, QString fileName, QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_http(scheduler), m_fileName(std::move(fileName))
{}

DocumentUpload *DocumentUpload::start(device::Scheduler &scheduler, const QUrl &url, const QString &path)
{
    auto *upload = new DocumentUpload(scheduler, QFileInfo(path).fileName(), session::PL_ModelLocator::getInstance());
    // Recorded before the transfer begins, so running() already finds the upload when its first
    // handler is called.
    s_running = upload;
    upload->m_transfer = upload->m_http.upload(
        url,
        path,
        u"file"_s,
        upload,
        [upload](qint64 sent, qint64 total) {
            upload->m_sent = sent;
            upload->m_total = total;
            Q_EMIT upload->progressed(sent, total);
        },
        [upload](const web::HttpReply &reply) {
            qCInfo(lcSlides) << "upload answered with HTTP status" << reply.status;
            if (reply.ok())
                upload->completed();
            else
                upload->failed(reply.error);
        });
    return upload;
}

DocumentUpload *DocumentUpload::running() { return s_running.data(); }

void DocumentUpload::completed()
{
    // The list's refresh outlives this transfer, as the meeting's model does.
    m_scheduler.after(
        session::PL_ModelLocator::getInstance(), kRefreshDelayMs, [] { FlexPaperManager::refreshServerContentList(); });
    KissMetrics::recordEvent(KissMetricsEvents::SLIDES_UPLOAD_COMPLETE);
    end();
}

void DocumentUpload::failed(const QString &error)
{
    KissMetrics::recordEventWithProperty(KissMetricsEvents::SLIDES_UPLOAD_IO_ERROR, u"Error", error);
    controls::CustomAlert::show(u"We're very sorry, but an error has occurred trying to upload your file.  Please "
                                u"try again or contact support."_s,
                                u"Could not upload"_s);
    qCCritical(lcSlides).noquote() << "upload failed:" << error;
    end();
}

void DocumentUpload::end()
{
    // Cleared before finished() is emitted, so a listener that asks running() gets null. The
    // comparison keeps an older upload from clearing the entry of one started after it.
    if (s_running == this)
        s_running = nullptr;
    Q_EMIT finished();
    // Not deleted here: this runs inside the transfer's own handler.
    deleteLater();
}

} // namespace slides
