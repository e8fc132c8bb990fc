/*
 * Takes documents uploaded over HTTP, has PDFs converted to movies and serves these, while each
 * meeting's main shared object lists them with their progress. Opening a room makes or finds the
 * account for its app and gives the clients its user id, which uploads and downloads must then
 * carry. An upload stores the file and starts the conversion, whose reports update the document
 * later. Changes to the list end in publish(), which writes the index before it updates the room.
 * At the start load() reads that index back.
 */
#include "SlideLibrary.h"

#include "MediaServer.h"
#include "MultipartForm.h"
#include "PdfConversion.h"
#include "ServiceLog.h"

#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrlQuery>

using namespace Qt::StringLiterals;
using Method = QHttpServerRequest::Method;
using Http = QHttpServerResponse::StatusCode;

namespace service {
namespace {

constexpr qsizetype kMaxNameLength = 255;

bool isPresenter(const ClientSession &session)
{
    const int type = session.identity().userType;
    return type == 1 || type == 2 || type == 4; // presenter, co-presenter, owner
}

// Four 32-bit words give 128 random bits, written as 32 hex digits. Uploads and downloads name an
// account by this token alone, so it comes from the system's generator.
QString randomToken()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
}

QHttpServerResponse text(const char *body, Http status)
{
    return QHttpServerResponse("text/plain"_ba, QByteArray(body), status);
}

} // namespace

SlideLibrary::SlideLibrary(MediaServer &server, device::Scheduler &scheduler, const QString &folder, QObject *parent)
    : QObject(parent), m_server(server), m_scheduler(scheduler), m_files(folder)
{
    // A folder that cannot be made is only logged; the calls are registered all the same, and
    // storing a file reports its own failure.
    if (!m_files.mkpath(u"."_s))
        qCWarning(lcService) << "slides: cannot make the folder" << m_files.absolutePath();
    load();
    server.registry().add(u"refreshUserMeetingContent"_s,
                          [this](ClientSession &session, const IncomingCall &) { refresh(session); });
    // A call whose first argument is missing or not a string is ignored.
    server.registry().add(u"deleteUserMeetingContentFile"_s, [this](ClientSession &session, const IncomingCall &call) {
        const auto &args = call.command.arguments;
        if (!args.empty() && args.front().isString())
            remove(session, args.front().stringValue());
    });
}

SlideLibrary::~SlideLibrary() = default;

void SlideLibrary::addRoutes(QHttpServer &server)
{
    server.route(QString::fromLatin1(kUploadPath), Method::Post, [this](const QHttpServerRequest &request) {
        return upload(request);
    });
    server.route(
        u"/slides/<arg>/<arg>"_s,
        Method::Get,
        [this](const QString &userId, const QString &file, const QHttpServerRequest &) { return serve(userId, file); });
    // A recording's copy of a document: the client puts the recording's session in front of the file name.
    server.route(u"/slides/<arg>/<arg>/<arg>"_s,
                 Method::Get,
                 [this](const QString &userId, const QString &, const QString &file, const QHttpServerRequest &) {
                     return serve(userId, file);
                 });
}

void SlideLibrary::roomOpened(MeetingRoom &room)
{
    // Makes an empty account when the app is new. One taken up from the index already has its user
    // id and keeps it, so addresses handed out before a restart still work.
    Account &account = m_accounts[room.app];
    if (account.userId.isEmpty()) {
        account.app = room.app;
        account.userId = randomToken();
    }
    room.sharedObjects.setSlot(
        QString::fromLatin1(MeetingRoom::kMainSharedObject), u"account_userid"_s, account.userId);
    // Also writes the index, so a token made just now outlasts the service.
    publish(account);
}

QHttpServerResponse SlideLibrary::upload(const QHttpServerRequest &request)
{
    Account *account = accountByUserId(QUrlQuery(request.url()).queryItemValue(u"UserID"_s));
    if (!account)
        return text("unknown account", Http::Forbidden);
    // The size is checked before the form is parsed; a body of exactly the limit passes.
    if (request.body().size() > kMaxUploadBytes)
        return text("file too large", Http::PayloadTooLarge);
    std::optional<UploadedFile> file = readUploadedFile(request.value("Content-Type"_ba), request.body());
    if (!file || file->fileName.size() > kMaxNameLength)
        return text("no file in the form", Http::BadRequest);

    // Documents are known by name: a second upload of a name replaces the first.
    auto &documents = account->documents;
    // The old files go together with the entry, since nothing would lead to them once its id is
    // gone. Erasing the entry also destroys a conversion it still holds.
    std::erase_if(documents, [&](const auto &d) {
        if (d->name != file->fileName)
            return false;
        QFile::remove(filePath(d->id, ".upload"));
        QFile::remove(filePath(d->id, ".swf"));
        return true;
    });
    // Counted after the replaced document has gone, so a full account can still take a new version
    // of a document it has.
    if (int(documents.size()) >= kMaxDocuments)
        return text("too many documents", Http::Forbidden);
    auto document = std::make_unique<Document>();
    document->name = file->fileName;
    // A replacement gets a new id too. Its address therefore differs from the old one, and a late
    // report for the old id cannot reach it.
    document->id = QString::number(m_nextId++);
    // The document lives on the heap, so this reference survives the move of its pointer into the
    // vector and any growth of the vector.
    Document &added = *document;
    documents.push_back(std::move(document));

    // The file is kept under a name of the service's own; the sender's name is only a label.
    QSaveFile original(filePath(added.id, ".upload"));
    // QSaveFile puts the file in place only on commit, so a failed write leaves no partial upload
    // under this name.
    if (!original.open(QIODevice::WriteOnly) || original.write(file->data) != file->data.size() || !original.commit()) {
        // The failed document stays in the list, where the presenters can read the reason.
        added.status = ConversionError;
        added.message = u"The service could not store the file."_s;
        publish(*account);
        return text("cannot store the file", Http::InternalServerError);
    }
    qCInfo(lcService) << "slides: received" << added.name << file->data.size() << "bytes";
    // Both the name and the first bytes must say PDF. "talk.v2.PDF" passes on its last part
    // whatever the case, while a presentation merely renamed to ".pdf" fails on its content.
    if (added.name.section(u'.', -1).compare(u"pdf", Qt::CaseInsensitive) != 0 || !file->data.startsWith("%PDF-")) {
        // The sender still gets an OK for the upload itself; the refusal is told through the
        // document's status and message.
        added.status = ConversionError;
        added.message = u"This service converts PDF documents only. Save the presentation as a PDF and upload that."_s;
        QFile::remove(filePath(added.id, ".upload"));
    } else {
        convert(*account, added, filePath(added.id, ".upload"));
    }
    publish(*account);
    return text("OK", Http::Ok);
}

void SlideLibrary::convert(Account &account, Document &document, const QString &path)
{
    document.status = InProgress;
    // The document owns its conversion while it runs, so a document deleted meanwhile takes the
    // conversion with it.
    document.conversion = std::make_unique<PdfConversion>(m_scheduler);
    // Copies, because the callbacks run after this call has returned and must not hold references
    // to the account or document.
    const QString app = account.app;
    const QString id = document.id;
    // The account and document are looked up again at each report: either may have been deleted meanwhile.
    auto find = [this, app, id]() -> std::pair<Account *, Document *> {
        const auto it = m_accounts.find(app);
        if (it == m_accounts.end())
            return {nullptr, nullptr};
        for (const auto &d : it->second.documents) {
            if (d->id == id)
                return {&it->second, d.get()};
        }
        return {nullptr, nullptr};
    };
    document.conversion->start(
        path,
        [this, find](int percent) {
            auto [a, d] = find();
            // A repeated percentage is skipped, as each publish writes the index and sends the
            // whole list to the room.
            if (d && percent != d->percent) {
                d->percent = percent;
                publish(*a);
            }
        },
        [this, find](const QByteArray &movie, const QString &error) {
            auto [a, d] = find();
            // For a document deleted meanwhile no movie is written, since no record would lead to
            // it.
            if (!d)
                return;
            QSaveFile out(filePath(d->id, ".swf"));
            // The steps run left to right and stop at the first failure. An empty error text in
            // the other branch therefore means that the conversion worked but storing its result
            // did not.
            if (error.isEmpty() && out.open(QIODevice::WriteOnly) && out.write(movie) == movie.size() && out.commit()) {
                d->status = Complete;
                d->percent = 100;
                qCInfo(lcService) << "slides: converted" << d->name;
            } else {
                d->status = ConversionError;
                d->message = error.isEmpty() ? u"The converted document could not be stored."_s : error;
                qCWarning(lcService) << "slides: conversion of" << d->name << "failed:" << d->message;
            }
            // The upload goes after a success and after a failure alike, since only the movie is
            // ever served.
            QFile::remove(filePath(d->id, ".upload"));
            // Not deleted here: this runs inside the conversion's own callback.
            d->conversion.release()->deleteLater();
            publish(*a);
        });
}

QHttpServerResponse SlideLibrary::serve(const QString &userId, const QString &file)
{
    Account *account = accountByUserId(userId);
    // "12.swf" gives the id "12"; a name without the ending, or the ending alone, gives an empty
    // id and is not found.
    const QString id = file.endsWith(u".swf"_s) ? file.chopped(4) : QString();
    if (!account || id.isEmpty())
        return text("not found", Http::NotFound);
    for (const auto &d : account->documents) {
        // The requested id must equal a stored one before a path is built from it, so a name with
        // path parts in it opens no file. A document still converting or failed is answered like a
        // missing one.
        if (d->id == id && d->status == Complete) {
            QFile movie(filePath(id, ".swf"));
            if (!movie.open(QIODevice::ReadOnly))
                break;
            return QHttpServerResponse("application/x-shockwave-flash"_ba, movie.readAll());
        }
    }
    return text("not found", Http::NotFound);
}

void SlideLibrary::refresh(ClientSession &session)
{
    // Changes no document; it sends the current list once more. Other participants are ignored
    // without an answer.
    if (Account *account = accountOf(session); account && isPresenter(session))
        publish(*account);
}

void SlideLibrary::remove(ClientSession &session, const QString &name)
{
    Account *account = accountOf(session);
    if (!account || !isPresenter(session)) {
        qCWarning(lcService) << "slides: a delete by a non-presenter refused";
        return;
    }
    auto &documents = account->documents;
    // One match is enough, because an upload replaces the document that has its name.
    const auto it = std::find_if(documents.begin(), documents.end(), [&](const auto &d) { return d->name == name; });
    if (it == documents.end())
        return;
    // The files go first, while the iterator still leads to the id. If a conversion is running,
    // one of them may not exist, and removing it then just fails.
    QFile::remove(filePath((*it)->id, ".upload"));
    QFile::remove(filePath((*it)->id, ".swf"));
    documents.erase(it);
    publish(*account);
}

void SlideLibrary::publish(const Account &account)
{
    // Saved before the room is looked up, because a conversion can end when no room is open and
    // its result must still be kept.
    save();
    MeetingRoom *room = m_server.room(account.app);
    if (!room)
        return;
    // The list is built anew each time and set as one slot, so clients see all records change
    // together.
    amf::Elements records;
    for (const auto &d : account.documents) {
        amf::Value record = amf::Value::object();
        record.set(u"Name"_s, d->name);
        QUrl url = m_documentBase;
        url.setPath(u"/slides/%1/%2.swf"_s.arg(account.userId, d->id));
        // The address stays empty until the movie exists, so clients cannot ask for it too early.
        record.set(u"Url"_s, d->status == Complete ? url.toString() : QString());
        record.set(u"Status"_s, d->status);
        record.set(u"PercentConverted"_s, d->percent);
        record.set(u"Message"_s, d->message);
        records.push_back(std::move(record));
    }
    room->sharedObjects.setSlot(
        QString::fromLatin1(MeetingRoom::kMainSharedObject), u"content_array"_s, amf::Value::array(std::move(records)));
}

SlideLibrary::Account *SlideLibrary::accountOf(ClientSession &session)
{
    MeetingRoom *room = m_server.room(session);
    // Without a room the iterator is the end one, so a missing room and a missing account both
    // give null.
    const auto it = room ? m_accounts.find(room->app) : m_accounts.end();
    return it == m_accounts.end() ? nullptr : &it->second;
}

SlideLibrary::Account *SlideLibrary::accountByUserId(const QString &userId)
{
    // A request without a user id arrives here as an empty string and must match no account.
    if (userId.isEmpty())
        return nullptr;
    // The map is ordered by app, so finding a user id means looking through the accounts.
    for (auto &[app, account] : m_accounts) {
        if (account.userId == userId)
            return &account;
    }
    return nullptr;
}

// The index: the accounts, each with its user id and its records, and the next document id.
void SlideLibrary::load()
{
    QFile file(m_files.filePath(u"library.json"_s));
    if (!file.exists())
        return;
    // An index over the size limit is treated like an unreadable one, so the service starts
    // without accounts.
    if (file.size() > kMaxIndexBytes || !file.open(QIODevice::ReadOnly)) {
        qCWarning(lcService) << "slides: the index" << file.fileName() << "cannot be read; starting empty";
        return;
    }
    QJsonParseError error;
    // Damaged JSON gives an empty object: the lookups below find nothing, and the service starts
    // with no accounts.
    const QJsonObject index = QJsonDocument::fromJson(file.readAll(), &error).object();
    if (error.error != QJsonParseError::NoError)
        qCWarning(lcService) << "slides: the index is damaged:" << error.errorString();
    // Eighteen digits stay below 10^18, which fits into 64 bits, so neither the conversion nor the
    // added one below can overflow.
    static const QRegularExpression number(u"^[0-9]{1,18}$"_s);
    if (const QString next = index.value(u"nextId"_s).toString(); number.match(next).hasMatch())
        m_nextId = next.toULongLong();
    for (const QJsonValue &a : index.value(u"accounts"_s).toArray()) {
        const QJsonObject entry = a.toObject();
        const QString app = entry.value(u"app"_s).toString();
        const QString userId = entry.value(u"userId"_s).toString();
        // Of two entries for the same app the first one counts.
        if (app.isEmpty() || userId.isEmpty() || m_accounts.count(app))
            continue;
        Account &account = m_accounts[app];
        account.app = app;
        account.userId = userId;
        for (const QJsonValue &d : entry.value(u"documents"_s).toArray()) {
            const QJsonObject record = d.toObject();
            auto document = std::make_unique<Document>();
            document->name = record.value(u"name"_s).toString();
            document->id = record.value(u"id"_s).toString();
            // Ids name files here: only what this service could have made is taken.
            if (document->name.isEmpty() || document->name.size() > kMaxNameLength ||
                !number.match(document->id).hasMatch() || int(account.documents.size()) >= kMaxDocuments)
                continue;
            document->status = record.value(u"status"_s).toInt();
            document->percent = record.value(u"percent"_s).toInt();
            document->message = record.value(u"message"_s).toString();
            if (document->status != Complete && document->status != ConversionError) {
                // The conversion ended with the service that ran it.
                document->status = ConversionError;
                document->message = u"The service stopped before the conversion ended. Upload the file again."_s;
                QFile::remove(filePath(document->id, ".upload"));
            }
            // The next id must lie above every id taken up, even if the stored counter is behind:
            // with a counter of 5 and a document 9 it becomes 10. A reused id would overwrite
            // another document's files.
            m_nextId = std::max(m_nextId, document->id.toULongLong() + 1);
            account.documents.push_back(std::move(document));
        }
    }
    qCInfo(lcService) << "slides: took up" << m_accounts.size() << "accounts from" << m_files.absolutePath();
}

void SlideLibrary::save() const
{
    QJsonArray accounts;
    for (const auto &[app, account] : m_accounts) {
        QJsonArray documents;
        for (const auto &d : account.documents) {
            documents.append(QJsonObject{{u"name"_s, d->name},
                                         {u"id"_s, d->id},
                                         {u"status"_s, d->status},
                                         {u"percent"_s, d->percent},
                                         {u"message"_s, d->message}});
        }
        accounts.append(QJsonObject{{u"app"_s, app}, {u"userId"_s, account.userId}, {u"documents"_s, documents}});
    }
    // The old index is replaced only on commit, so a failed write leaves the last good one in
    // place.
    QSaveFile out(m_files.filePath(u"library.json"_s));
    // The counter is stored as a string, since a JSON number read as a double is exact only up to
    // 2^53. load() expects it in this form.
    const QJsonObject index{{u"accounts"_s, accounts}, {u"nextId"_s, QString::number(m_nextId)}};
    const QByteArray json = QJsonDocument(index).toJson(QJsonDocument::Compact);
    if (!out.open(QIODevice::WriteOnly) || out.write(json) != json.size() || !out.commit())
        qCWarning(lcService) << "slides: cannot write the index into" << m_files.absolutePath();
}

// The id goes into the path unchecked, so callers may pass only ids from the counter or ones that
// load() has accepted: "12" and ".swf" give "12.swf" in the folder.
QString SlideLibrary::filePath(const QString &id, const char *suffix) const
{
    return m_files.filePath(id + QLatin1StringView(suffix));
}

} // namespace service
