#pragma once

// Owner of the meeting's main remote shared object for one connection: every
// changed slot that the client knows goes out on the bus under the slot's
// name with the slot's value (others are logged and dropped), then "CONNECT"
// after the first change set and "SYNC" after later ones; the meeting-level
// slots are kept in fields of the model; and the server's messages on the
// object (webcam publishing, pushed links) land here. In playback the slots
// live in memory and the player fills them.

#include "platform/rtmp/ClientObject.h"
#include "platform/rtmp/SharedObject.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace session {

class BusEvent;
class PL_ModelLocator;
class SharedObjectProxy;

class SharedObjectManager : public QObject, public rtmp::ClientObject
{
    Q_OBJECT
public:
    static constexpr QStringView className = u"SharedObjectManager";
    // The meeting's page that shows a pushed link inside the meeting's frame.
    static constexpr QStringView FRAMESET_PAGE = u"URLCreateFrameset.aspx?url=";

    // Registers on the current model's bus, makes the proxy (live: opened on
    // the model's connection) and puts it into the model.
    explicit SharedObjectManager(QObject *parent = nullptr);
    ~SharedObjectManager() override;

    SharedObjectProxy &proxy() const { return *m_proxy; }

    // The server's messages on the object.
    std::optional<amf::Value> invoke(const QString &method, const std::vector<amf::Value> &arguments) override;

    // Opens a pushed link in the meeting's frame page, unless this client is
    // the recorder instance. Only links that are http or https, once resolved
    // against the meeting's web host, are opened.
    void openURL(const QString &url, const QString &target);
    // The address a pushed link opens: none when it may not be opened.
    static std::optional<QUrl> framesetAddress(const QString &webHost, const QString &url);
    // The meeting's end address (slot "end_url") when it is one the browser may open.
    static std::optional<QUrl> endAddress();
    // Whether a change of this slot goes out on the bus: only the slots the
    // client knows do, whatever else a writer of the object names.
    static bool isMeetingSlot(QStringView name);

private:
    void synchronise(const std::vector<rtmp::SharedObject::Change> &changes);
    void listenSlots();
    void on(QStringView type, std::function<void(const amf::Value &data)> handler);
    amf::Value slot(QStringView name) const;

    QPointer<PL_ModelLocator> m_model;
    std::unique_ptr<SharedObjectProxy> m_proxy;
};

} // namespace session
