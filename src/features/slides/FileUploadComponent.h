#pragma once

// The upload part of the document library: a presenter picks a presentation
// on the device, the file's type and name are checked, and it goes over HTTP
// to the service's upload handler with its progress shown. The transfer
// itself is a DocumentUpload, which outlives the library: a component made
// while one runs shows that one.

#include "FilePicker.h"
#include "controls/SparkProgressBar.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace device {
class Scheduler;
}

namespace slides {

class DocumentUpload;

// What the document library needs from the application.
struct LibrarySettings
{
    QUrl uploadBase;              // scheme, host and port of the upload handler
    FilePicker *picker = nullptr; // none: a picker that the library's skin shows
};

class FileUploadComponent : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the document library")
    Q_PROPERTY(QString selectedFileName READ selectedFileName NOTIFY selectedFileNameChanged)
    Q_PROPERTY(bool isUploading READ isUploading NOTIFY isUploadingChanged)
    Q_PROPERTY(controls::SparkProgressBar *progress READ progress CONSTANT)
    Q_PROPERTY(slides::QuickFilePicker *quickPicker READ quickPicker CONSTANT)

public:
    static constexpr QStringView kUploadPath = u"/AccountManager/FileUploadHandler.ashx";

    FileUploadComponent(device::Scheduler &scheduler, const LibrarySettings &settings, QObject *parent = nullptr);
    ~FileUploadComponent() override;

    static bool isFileTypeValid(const QString &type);
    // "#" or "+" when the name holds one (the first of the two wins), else empty.
    static QString doesFileContainBadCharacters(const QString &name);

    QUrl uploadUrl() const { return m_uploadUrl; }
    QString selectedFileName() const { return m_selectedFileName; }
    bool isUploading() const { return m_isUploading; }
    controls::SparkProgressBar *progress() { return &m_progress; }
    // The built-in picker when no other was given, else null.
    QuickFilePicker *quickPicker() { return m_ownPicker.get(); }

    Q_INVOKABLE void browseAndUpload();
    // What the picker's answer runs.
    void fileChosen(const QString &path);

Q_SIGNALS:
    void selectedFileNameChanged();
    void isUploadingChanged();

private:
    void setSelectedFileName(const QString &name);
    void setUploading(bool uploading);
    // Shows `upload` from now on, until it ends.
    void follow(DocumentUpload *upload);

    device::Scheduler &m_scheduler;
    std::unique_ptr<QuickFilePicker> m_ownPicker;
    FilePicker *m_picker;
    QUrl m_uploadUrl;
    QString m_selectedFileName;
    bool m_isUploading = false;
    controls::SparkProgressBar m_progress;
};

} // namespace slides
