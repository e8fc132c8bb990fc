/*
 * Runs one external conversion and reports its end through a callback. start launches the process
 * and arms a timer; standard error then drives the progress callback, and a clean exit lets
 * finished read the page pictures back and hand them to writePagedDocument. A failed start, a bad
 * exit, a timeout and success all end in finish, which lets only the first of them through.
 */
#include "PdfConversion.h"

#include "PagedDocumentWriter.h"
#include "ServiceLog.h"
#include "platform/device/Scheduler.h"

#include <QDir>
#include <QImageReader>

using namespace Qt::StringLiterals;

namespace service {

PdfConversion::PdfConversion(device::Scheduler &scheduler, QObject *parent) : QObject(parent), m_scheduler(scheduler)
{
    connect(&m_process, &QProcess::readyReadStandardError, this, &PdfConversion::readProgress);
    connect(&m_process, &QProcess::finished, this, &PdfConversion::finished);
    // QProcess emits no finished signal when the program cannot be started, so that case is
    // reported here; a crash does emit it and is left to finished.
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish({}, u"The converter could not be started: "_s + m_process.errorString());
    });
}

PdfConversion::~PdfConversion()
{
    // Disconnected first, so that the end of the killed process cannot call back into an object
    // that is being destroyed.
    m_process.disconnect(this);
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(1000);
    }
}

void PdfConversion::start(const QString &pdfPath, Progress progress, Done done)
{
    m_progress = std::move(progress);
    m_done = std::move(done);
    // On this path done runs before start has returned, so the caller must be ready for it by
    // then.
    if (!m_pages.isValid()) {
        finish({}, u"No room for the page pictures: "_s + m_pages.errorString());
        return;
    }
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(u"pdftoppm"_s,
                    {u"-jpeg"_s,
                     u"-scale-to"_s,
                     QString::number(kLongestSide),
                     u"-l"_s,
                     QString::number(kMaxPages),
                     u"-progress"_s,
                     pdfPath,
                     m_pages.filePath(u"page"_s)});
    m_scheduler.after(this, kTimeoutMs, [this] {
        if (m_process.state() != QProcess::NotRunning) {
            // Without this the killed process would still reach finished after the timeout has
            // been reported.
            m_process.disconnect(this);
            m_process.kill();
            finish({}, u"The conversion took too long."_s);
        }
    });
}

void PdfConversion::readProgress()
{
    // One line a page: "page last file".
    m_stderr += m_process.readAllStandardError();
    qsizetype end;
    // Output comes in chunks of any size: whole lines are taken and a cut one waits in m_stderr
    // for its rest.
    while ((end = m_stderr.indexOf('\n')) >= 0) {
        const QList<QByteArray> fields = m_stderr.left(end).simplified().split(' ');
        m_stderr.remove(0, end + 1);
        bool pageOk = false, lastOk = false;
        const int page = fields.size() >= 2 ? fields.at(0).toInt(&pageOk) : 0;
        const int last = fields.size() >= 2 ? fields.at(1).toInt(&lastOk) : 0;
        // Lines that do not begin with two fitting numbers are dropped. Page 5 of 20 gives 5 * 99
        // / 20 = 24; the last page gives 99, as the pictures are still to be wrapped.
        if (pageOk && lastOk && last > 0 && page > 0 && page <= last && m_progress)
            m_progress(page * 99 / last);
    }
}

void PdfConversion::finished(int exitCode, QProcess::ExitStatus status)
{
    if (status != QProcess::NormalExit || exitCode != 0) {
        finish({}, u"The file could not be read as a PDF document."_s);
        return;
    }
    // pdftoppm pads the page numbers to one width, so the names sort in page order.
    const QStringList names = QDir(m_pages.path()).entryList({u"page-*.jpg"_s}, QDir::Files, QDir::Name);
    QList<PagePicture> pages;
    for (const QString &name : names) {
        QFile file(m_pages.filePath(name));
        QImageReader reader(m_pages.filePath(name));
        PagePicture page{{}, reader.size()};
        if (!file.open(QIODevice::ReadOnly) || page.size.isEmpty()) {
            finish({}, u"A page picture could not be read."_s);
            return;
        }
        page.jpeg = file.readAll();
        pages.append(std::move(page));
    }
    const QByteArray document = writePagedDocument(pages);
    // Empty sizes were turned away in the loop, so an empty result here means that no picture was
    // found.
    if (document.isEmpty())
        finish({}, u"The document has no pages."_s);
    else
        finish(document, {});
}

void PdfConversion::finish(const QByteArray &document, const QString &error)
{
    if (!m_done)
        return;
    // Emptied before the call, so that a later ending finds nothing to report to.
    Done done = std::exchange(m_done, {});
    done(document, error);
}

} // namespace service
