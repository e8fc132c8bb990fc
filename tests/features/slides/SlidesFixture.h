/*
 * Gives slide tests a model wired to objects they can inspect, and an HTTP server on loopback for
 * the documents. Tests act as the server through change() and read the outcome back through
 * slot(), lastBox() and boxCount(). FileServer answers on the event loop of the thread that made
 * it, so a test has to keep that loop running while it waits for a download.
 */
#pragma once

// A model whose main shared object is an in-memory one, a pop-up layer for
// the message boxes, a recording connection, and helpers that play the
// server: a slot written and announced on the bus as a change would be.

#include "../../session/SessionFixture.h"
#include "Wait.h"
#include "controls/PopUpLayer.h"
#include "session/MeetingEvent.h"
#include "session/SharedObjectProxy.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QUrlQuery>

namespace testing_support {

// The model and PopUpLayer get plain pointers to members of this fixture, so TearDown has to take
// them back before those members are destroyed.
class SlidesTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        controls::PopUpLayer::setMain(&layer);
        model().setPlNetConnection(&calls);
        model().setPlMainSharedObject(&mainObject);
    }
    void TearDown() override
    {
        model().setPlMainSharedObject(nullptr);
        model().setPlNetConnection(nullptr);
        // The main layer is static and would outlive the test, leaving the next one with a pointer
        // to a destroyed object.
        controls::PopUpLayer::setMain(nullptr);
        SessionTest::TearDown();
    }

    // What the server's echo of a write does on every client.
    void change(const QString &slot, const amf::Value &value)
    {
        // The slot is written before the event goes out, so a listener that reads the slot instead
        // of the event sees the new value.
        mainObject.setProperty(slot, value);
        model().messageTarget()->dispatchEvent(session::MeetingEvent(slot, true, false, value));
    }
    amf::Value slot(QStringView name) const { return mainObject.getProperty(name); }

    // The latest message box's message and title, empty when there is none.
    std::pair<QString, QString> lastBox() const
    {
        // Searches from the last row back to find the newest. A box is recognised by its "message"
        // property, so other pop-ups, such as the library dialog, are passed over.
        for (int row = layer.rowCount() - 1; row >= 0; --row) {
            QObject *host = layer.index(row).data(controls::PopUpLayer::HostRole).value<QObject *>();
            if (host && host->metaObject()->indexOfProperty("message") >= 0)
                return {host->property("message").toString(), host->property("title").toString()};
        }
        return {};
    }
    int boxCount() const
    {
        int count = 0;
        for (int row = 0; row < layer.rowCount(); ++row) {
            QObject *host = layer.index(row).data(controls::PopUpLayer::HostRole).value<QObject *>();
            // The conditional covers the whole && expression, so a row without a host adds 0.
            count += host && host->metaObject()->indexOfProperty("message") >= 0 ? 1 : 0;
        }
        return count;
    }
    std::vector<QString> calledMethods() const
    {
        std::vector<QString> methods;
        for (const auto &c : calls.calls)
            methods.push_back(c.method);
        return methods;
    }

public:
    static amf::Value record(const QString &name, double status, const QString &url = {}, double percent = 0,
                             const QString &message = {})
    {
        return amf::Value::object({{QStringLiteral("Name"), name},
                                   {QStringLiteral("Url"), url},
                                   {QStringLiteral("Status"), status},
                                   {QStringLiteral("PercentConverted"), percent},
                                   {QStringLiteral("Message"), message}});
    }

protected:
    controls::PopUpLayer layer;
    FakeServerCalls calls;
    session::SharedObjectProxy mainObject{QString(), nullptr};
};

// Serves files on loopback at /<name>; what is not there is a 404.
class FileServer
{
public:
    FileServer()
    {
        // The placeholder matches a single path segment, so a name with a folder in it is answered
        // with 404 by the server itself and does not reach this counter. A plain name that is not
        // in files is counted.
        m_server.route(QStringLiteral("/<arg>"), [this](const QString &name) {
            ++requests;
            const auto it = files.find(name);
            return it == files.end() ? QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound)
                                     : QHttpServerResponse(QByteArrayLiteral("application/octet-stream"), it->second);
        });
        // Uploads are kept whatever status is returned, so a test can set uploadStatus to a
        // failure and still look at what was sent. They do not add to requests.
        m_server.route(QStringLiteral("/AccountManager/FileUploadHandler.ashx"),
                       QHttpServerRequest::Method::Post,
                       [this](const QHttpServerRequest &request) {
                           uploads.push_back({request.query().toString(), request.body()});
                           return QHttpServerResponse(uploadStatus);
                       });
        // Port 0 lets the system choose a free one, so servers of several tests do not collide;
        // url() and base() are valid only after this.
        m_port = m_server.listen(QHostAddress::LocalHost, 0);
    }
    QUrl base() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)); }
    QString url(const QString &name) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(name); }

    std::map<QString, QByteArray> files;
    int requests = 0;
    struct Upload
    {
        QString query;
        QByteArray body;
    };
    std::vector<Upload> uploads;
    QHttpServerResponse::StatusCode uploadStatus = QHttpServerResponse::StatusCode::Ok;

private:
    QHttpServer m_server;
    quint16 m_port = 0;
};

} // namespace testing_support
