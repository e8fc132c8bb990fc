#pragma once

// The service's document library, one for each meeting's account: the upload
// handler that takes presentation files over HTTP, their conversion into
// paged movie documents, the converted documents served back over HTTP, and
// the list of content records in the main shared object's "content_array",
// rewritten whenever a record changes. Each account's user id is a random
// token, so that only those who were given it in the meeting can upload.
// Everything lives in one folder, with an index of the accounts and their
// records, so that documents, and the recordings that show them, outlast a
// restart of the service.

#include <QByteArray>
#include <QDir>
#include <QObject>
#include <QString>
#include <QUrl>

#include <map>
#include <memory>
#include <vector>

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponse;

namespace device {
class Scheduler;
}

namespace service {

class ClientSession;
class MediaServer;
class PdfConversion;
struct MeetingRoom;

class SlideLibrary : public QObject
{
    Q_OBJECT
public:
    static constexpr auto kUploadPath = "/AccountManager/FileUploadHandler.ashx";
    static constexpr qsizetype kMaxUploadBytes = 64 << 20;
    static constexpr int kMaxDocuments = 100;

    // The status codes of a content record that the service uses.
    enum Status {
        OriginalUploadComplete = 7,
        InProgress = 20,
        ConversionError = 26,
        Complete = 50,
    };

    static constexpr qint64 kMaxIndexBytes = 4 << 20;

    // Keeps its files in `folder`, made when missing, and takes up the index found there.
    SlideLibrary(MediaServer &server, device::Scheduler &scheduler, const QString &folder, QObject *parent = nullptr);
    ~SlideLibrary() override;

    // Routes for the upload and the converted documents.
    void addRoutes(QHttpServer &server);
    // Where the converted documents are fetched from (scheme, host and port).
    void setDocumentBase(const QUrl &base) { m_documentBase = base; }

    // A room has opened: its account's user id and list go into its main shared object.
    void roomOpened(MeetingRoom &room);

private:
    struct Document
    {
        QString name;
        QString id; // the name of its files here
        int status = OriginalUploadComplete;
        int percent = 0;
        QString message;
        std::unique_ptr<PdfConversion> conversion;
    };
    struct Account
    {
        QString app; // the meeting's room
        QString userId;
        std::vector<std::unique_ptr<Document>> documents;
    };

    QHttpServerResponse upload(const QHttpServerRequest &request);
    QHttpServerResponse serve(const QString &userId, const QString &file);
    void convert(Account &account, Document &document, const QString &path);
    void refresh(ClientSession &session);
    void remove(ClientSession &session, const QString &name);
    void publish(const Account &account);
    void load();
    void save() const;
    Account *accountOf(ClientSession &session);
    Account *accountByUserId(const QString &userId);
    QString filePath(const QString &id, const char *suffix) const;

    MediaServer &m_server;
    device::Scheduler &m_scheduler;
    QDir m_files;
    QUrl m_documentBase;
    std::map<QString, Account> m_accounts; // by room
    quint64 m_nextId = 1;
};

} // namespace service
