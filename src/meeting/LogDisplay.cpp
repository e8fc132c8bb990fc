/*
 * Shows the model's application log without holding a copy: a change in the model is passed on as
 * logTextChanged, and logText reads the text afresh.
 */
#include "meeting/LogDisplay.h"

#include "controls/CustomAlert.h"
#include "controls/PopUpLayer.h"
#include "session/LogManager.h"
#include "session/PL_ModelLocator.h"

using namespace Qt::StringLiterals;

namespace meeting {

LogDisplay::LogDisplay(controls::PopUpLayer &layer, std::function<void()> onClosed, QObject *parent)
    : QObject(parent), m_layer(&layer), m_onClosed(std::move(onClosed))
{
    connect(session::PL_ModelLocator::getInstance(),
            &session::PL_ModelLocator::applicationLogChanged,
            this,
            &LogDisplay::logTextChanged);
}

QUrl LogDisplay::skin() { return QUrl(u"qrc:/Velmora/Meeting/LogDisplaySkin.qml"_s); }

QString LogDisplay::logText() const { return session::PL_ModelLocator::getInstance()->applicationLog(); }

void LogDisplay::pressSend()
{
    // The callback receives the title first, while the alert takes the text first, so the two are
    // swapped.
    session::LogManager::sendApplicationLog(
        this, [](const QString &title, const QString &text) { controls::CustomAlert::show(text, title); });
}

void LogDisplay::pressClose()
{
    // Only this path runs onClosed; an opener that calls close gets no callback.
    close();
    if (m_onClosed)
        m_onClosed();
}

void LogDisplay::close()
{
    // The layer pointer turns null if the layer is destroyed first, and closing then does nothing.
    if (m_layer)
        m_layer->close(this);
}

} // namespace meeting
