#pragma once

// Turns one PDF into a paged movie document: poppler's pdftoppm draws a JPEG
// a page into a folder of the job's own, reporting each page as it goes, and
// the pictures are then wrapped one a frame. The program runs with a fixed
// argument list, never through a shell, on a file the service named itself.

#include <QObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace device {
class Scheduler;
}

namespace service {

class PdfConversion : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxPages = 500;
    static constexpr int kLongestSide = 1600; // pixels of a page picture
    static constexpr int kTimeoutMs = 5 * 60 * 1000;

    using Progress = std::function<void(int percent)>;
    // On success `document` is the movie and `error` empty.
    using Done = std::function<void(const QByteArray &document, const QString &error)>;

    PdfConversion(device::Scheduler &scheduler, QObject *parent = nullptr);
    ~PdfConversion() override;

    // Starts converting `pdfPath`; exactly one `done` follows, unless this object goes first.
    void start(const QString &pdfPath, Progress progress, Done done);

private:
    void readProgress();
    void finished(int exitCode, QProcess::ExitStatus status);
    void finish(const QByteArray &document, const QString &error);

    device::Scheduler &m_scheduler;
    QTemporaryDir m_pages;
    QProcess m_process;
    Progress m_progress;
    Done m_done;
    QByteArray m_stderr;
};

} // namespace service
