#include "meeting/controlbar/PL_SessionWizardHolder.h"

#include "controls/PopUpLayer.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"
#include "session/ServerCalls.h"

using namespace Qt::StringLiterals;

namespace meeting {

PL_SessionWizardHolder::PL_SessionWizardHolder(controls::PopUpLayer &layer, QObject *parent)
    : QObject(parent), m_layer(&layer)
{
    setObjectName(u"endMeetingDialog"_s);
    session::PL_ModelLocator::getInstance()->messageTarget()->listen(
        session::EndOfMeetingEvent::END_OF_MEETING, this, [this](const session::BusEvent &) { closeDialogBox(); });
}

QString PL_SessionWizardHolder::title() { return u"End Your Meeting"_s; }

void PL_SessionWizardHolder::setUrlText(const QString &text)
{
    if (m_urlText == text)
        return;
    m_urlText = text;
    Q_EMIT urlTextChanged();
}

void PL_SessionWizardHolder::endSession()
{
    auto *model = session::PL_ModelLocator::getInstance();
    if (!m_urlText.isEmpty()) {
        if (session::ServerCalls *calls = model->serverCalls())
            calls->call(u"sendRedirectURL"_s, nullptr, {}, {}, {amf::Value(m_urlText), amf::Value(u"_self"_s)});
    }
    // The bar hears this at once, so the end request follows the address.
    model->messageTarget()->dispatchEvent(
        session::MeetingEvent(session::MeetingEvent::ON_END_MEETING_PRESSED, true, false, amf::Value(m_urlText)));
    closeDialogBox();
}

void PL_SessionWizardHolder::closeDialogBox()
{
    session::PL_ModelLocator::getInstance()->messageTarget()->unlistenAll(this);
    if (m_layer)
        m_layer->close(this);
}

} // namespace meeting
