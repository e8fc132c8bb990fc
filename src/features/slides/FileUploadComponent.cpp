/*
 * Takes a chosen file from picker to upload: browseAndUpload opens the picker, fileChosen checks
 * the type, the name and then the file itself, and a file that passes goes to a DocumentUpload
 * aimed at the address built in the constructor. The component then only mirrors that transfer,
 * through follow, into its file name, progress bar and uploading flag. The constructor uses the
 * same follow to join a transfer already running, so both ways in show the same state.
 */
#include "FileUploadComponent.h"

#include "DocumentUpload.h"
#include "controls/CustomAlert.h"
#include "session/KissMetrics.h"
#include "session/PL_ModelLocator.h"
#include "session/ServerCalls.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;
using session::KissMetrics;
using session::KissMetricsEvents;

namespace slides {
namespace {

const QString kCouldNotUpload = u"Could not upload"_s;

void showUploadError(const QString &message)
{
    KissMetrics::recordEventWithProperty(KissMetricsEvents::SLIDES_GENERIC_ERROR, u"Error", message);
    controls::CustomAlert::show(u"An error has occurred trying to upload your file:\n"_s + message, kCouldNotUpload);
}

} // namespace

FileUploadComponent::FileUploadComponent(device::Scheduler &scheduler, const LibrarySettings &settings, QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_picker(settings.picker)
{
    if (!m_picker) {
        m_ownPicker = std::make_unique<QuickFilePicker>();
        m_picker = m_ownPicker.get();
    }
    // The address is fixed now, with the account the meeting names at this moment.
    const auto *slots =
        qobject_cast<session::SharedSlots *>(session::PL_ModelLocator::getInstance()->plMainSharedObject());
    // Without shared slots the value is missing and the address carries an empty UserID.
    const amf::Value userId = slots ? slots->getProperty(u"account_userid") : amf::Value();
    m_uploadUrl = settings.uploadBase;
    m_uploadUrl.setPath(kUploadPath.toString());
    // Every character but the unreserved ones is encoded: a "+" would read as a space to the handler.
    const QByteArray account = QUrl::toPercentEncoding(userId.isMissing() ? QString() : userId.toString());
    // The account is already percent-encoded here, so "a+b" goes out as UserID=a%2Bb.
    m_uploadUrl.setQuery(u"UserID="_s + QString::fromLatin1(account), QUrl::StrictMode);
    m_progress.setLabel(u"%3%"_s);
    // A library opened while an earlier one's transfer runs shows that transfer.
    if (DocumentUpload *running = DocumentUpload::running())
        follow(running);
}

FileUploadComponent::~FileUploadComponent() = default;

// Expects the suffix in lower case and without its dot, as fileChosen passes it.
bool FileUploadComponent::isFileTypeValid(const QString &type)
{
    return type == u"pdf" || type == u"ppt" || type == u"pptx";
}

// The order of the tests decides, not the position in the name: "a+b#c.pdf" reports "#".
QString FileUploadComponent::doesFileContainBadCharacters(const QString &name)
{
    if (name.contains(u'#'))
        return u"#"_s;
    if (name.contains(u'+'))
        return u"+"_s;
    return {};
}

void FileUploadComponent::browseAndUpload()
{
    // The flag alone is not enough: it stays false until a followed transfer reports that it is
    // sending.
    if (m_isUploading || DocumentUpload::running())
        return; // one transfer at a time; the skin offers Upload again once it has ended
    // The name stays empty until a file passes the checks in fileChosen.
    setSelectedFileName({});
    m_picker->pick(u"Presentations"_s, {u"*.pdf"_s, u"*.ppt"_s, u"*.pptx"_s}, this, [this](const QString &path) {
        fileChosen(path);
    });
}

void FileUploadComponent::fileChosen(const QString &path)
{
    const QFileInfo file(path);
    // Letter case is not part of a type: "Deck.PDF" is a PDF.
    const QString type = file.suffix().toLower();
    if (!isFileTypeValid(type)) {
        // Records the suffix as the file spells it, not the lower-case form used for the check.
        KissMetrics::recordEventWithProperty(KissMetricsEvents::SLIDES_BAD_FILE_TYPE, u"FileType", file.suffix());
        controls::CustomAlert::show(u"Sorry, that file type is not supported.  Please try again."_s,
                                    u"File type not supported"_s);
        return;
    }
    const QString name = file.fileName();
    if (const QString bad = doesFileContainBadCharacters(name); !bad.isEmpty()) {
        KissMetrics::recordEventWithProperty(KissMetricsEvents::SLIDES_BAD_CHARACTER, u"FileName", name);
        controls::CustomAlert::show(u"Sorry, your file has the following bad character: '"_s + bad +
                                        u"'\n\nPlease rename the file to remove the offending character, and retry "
                                        u"your upload."_s,
                                    u"Bad character in filename"_s);
        return;
    }
    // Also refuses a folder or a path that no longer exists, before any transfer is started.
    if (!file.isFile() || !file.isReadable()) {
        showUploadError(u"The file %1 cannot be read."_s.arg(name));
        return;
    }
    setSelectedFileName(name);
    KissMetrics::recordEvent(KissMetricsEvents::SLIDES_UPLOAD_REQUESTED);
    // Clears what an earlier transfer left on the bar; follow may move it on at once.
    m_progress.setProgress(0, 1);
    follow(DocumentUpload::start(m_scheduler, m_uploadUrl, path));
}

// Signals sent before the connection are lost, so a transfer already sending is first shown from
// its current counts. One that is not yet sending leaves isUploading false until its first
// progress signal.
void FileUploadComponent::follow(DocumentUpload *upload)
{
    setSelectedFileName(upload->fileName());
    const auto progressed = [this](qint64 sent, qint64 total) {
        m_progress.setProgressFromBytes(sent, total);
        setUploading(true);
    };
    if (upload->isSending())
        progressed(upload->sent(), upload->total());
    connect(upload, &DocumentUpload::progressed, this, progressed);
    // Only the flag is reset at the end; the file name and the last progress stay on show.
    connect(upload, &DocumentUpload::finished, this, [this] { setUploading(false); });
}

void FileUploadComponent::setSelectedFileName(const QString &name)
{
    // The new value is stored before the signal, so a handler that reads the property gets the new
    // name.
    if (name != m_selectedFileName) {
        m_selectedFileName = name;
        Q_EMIT selectedFileNameChanged();
    }
}

void FileUploadComponent::setUploading(bool uploading)
{
    if (uploading != m_isUploading) {
        m_isUploading = uploading;
        Q_EMIT isUploadingChanged();
    }
}

} // namespace slides
