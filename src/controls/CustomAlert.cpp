#include "controls/CustomAlert.h"

#include "controls/PopUpLayer.h"

#include <QLoggingCategory>

#include <memory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcAlert, "velmora.controls.alert")

namespace controls {

CustomAlert::CustomAlert(QString message, QString title) : m_message(std::move(message)), m_title(std::move(title)) {}

void CustomAlert::show(const QString &message, const QString &title, unsigned flags, QObject *parent, QObject *context,
                       std::function<void()> closeHandler)
{
    Q_UNUSED(flags)  // one button whatever the caller asks
    Q_UNUSED(parent) // always over the main view
    PopUpLayer *layer = PopUpLayer::main();
    if (!layer) {
        qCWarning(lcAlert) << "no main view for the message box:" << message;
        return;
    }
    Q_ASSERT(context || !closeHandler);
    std::unique_ptr<CustomAlert> box(new CustomAlert(message, title));
    box->m_context = context;
    box->m_closeHandler = std::move(closeHandler);
    // The layer may take the box away by itself (the application clears the
    // screen when the meeting is over); the caller hears of it all the same.
    CustomAlert *opened = box.get();
    QObject::connect(layer, &PopUpLayer::closed, opened, [opened](QObject *host) {
        if (host == opened)
            opened->finish();
    });
    layer->open(std::move(box), QUrl(u"qrc:/Velmora/Controls/CustomAlertSkin.qml"_s));
}

void CustomAlert::close()
{
    PopUpLayer *layer = PopUpLayer::main();
    if (layer && layer->isOpen(this))
        layer->close(this);
    else
        finish();
}

void CustomAlert::finish()
{
    if (m_closed)
        return;
    m_closed = true;
    auto handler = std::move(m_closeHandler);
    const QPointer<QObject> context = m_context;
    if (handler && context)
        handler();
}

} // namespace controls
