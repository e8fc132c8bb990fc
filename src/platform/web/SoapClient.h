#pragma once

// A client of one SOAP web service, learnt from its WSDL description: it
// loads the description from an address, then calls the service's operations
// by name with their arguments in the description's order, and hands each
// call's result or fault to that call's own handlers.

#include "platform/web/HttpClient.h"
#include "platform/web/ServiceDescription.h"
#include "platform/web/SoapMessage.h"

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace device {
class Scheduler;
}

namespace web {

class SoapClient : public QObject
{
    Q_OBJECT
public:
    using ResultHandler = std::function<void(const SoapResult &result)>;
    // The fault's text: the service's own, or what kept the call from it.
    using FaultHandler = std::function<void(const QString &fault)>;

    explicit SoapClient(device::Scheduler &scheduler, QObject *parent = nullptr);
    ~SoapClient() override;

    // Forgets any description and loads the one at `url`. descriptionLoaded()
    // or serviceFailed() follows; a later load replaces one still running.
    void loadDescription(const QUrl &url);

    // Whether a description has loaded, so that calls can go out.
    bool isReady() const { return m_description.has_value(); }
    // The address of the description loaded or being loaded.
    QUrl descriptionUrl() const { return m_descriptionUrl; }
    // The loaded description; only while isReady().
    const ServiceDescription &description() const { return *m_description; }

    // How long a load or a call may go without any answer before it fails.
    void setTimeout(int ms);

    // Calls `operation` with `arguments`, as many as the description lists. One
    // of the handlers runs later, unless `context` has gone by then.
    void call(const QString &operation, const QStringList &arguments, QObject *context, ResultHandler onResult,
              FaultHandler onFault);

Q_SIGNALS:
    void descriptionLoaded();
    // The description cannot be had or used; `detail` says why, for a person.
    void serviceFailed(const QString &detail);

private:
    void descriptionArrived(const QUrl &url, const HttpReply &reply);
    void failCall(QObject *context, FaultHandler onFault, const QString &fault);

    device::Scheduler &m_scheduler;
    HttpClient m_http;
    QUrl m_descriptionUrl;
    std::optional<ServiceDescription> m_description;
    Transfer m_loading;
};

} // namespace web
