/*
 * Keeps the address typed in the end-of-meeting dialog and, on confirmation, passes it first to
 * the server as a redirect and then over the model's bus as the end event's data, before the
 * dialog closes.
 */
#include "meeting/controlbar/PL_SessionWizardHolder.h"

#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"
#include "session/ServerCalls.h"

using namespace Qt::StringLiterals;

namespace meeting {

PL_SessionWizardHolder::PL_SessionWizardHolder(QObject *parent) : PL_ModalDialogPanel(dialogTitle(), parent)
{
    setObjectName(u"endMeetingDialog"_s);
    closeOnDemotion();
}

QString PL_SessionWizardHolder::dialogTitle() { return u"End Your Meeting"_s; }

QUrl PL_SessionWizardHolder::skin() const { return QUrl(u"qrc:/Velmora/ControlBar/SessionWizardHolderSkin.qml"_s); }

void PL_SessionWizardHolder::setUrlText(const QString &text)
{
    // Setting the same text again emits nothing, so a field bound both ways cannot loop.
    if (m_urlText == text)
        return;
    m_urlText = text;
    Q_EMIT urlTextChanged();
}

void PL_SessionWizardHolder::endSession()
{
    auto *model = session::PL_ModelLocator::getInstance();
    // An empty address skips only the server call; the end event still goes out, carrying the
    // empty text.
    if (!m_urlText.isEmpty()) {
        if (session::ServerCalls *calls = model->serverCalls())
            calls->call(u"sendRedirectURL"_s, nullptr, {}, {}, {amf::Value(m_urlText), amf::Value(u"_self"_s)});
    }
    // The bar hears this at once, so the end request follows the address.
    model->messageTarget()->dispatchEvent(
        session::MeetingEvent(session::MeetingEvent::ON_END_MEETING_PRESSED, true, false, amf::Value(m_urlText)));
    closeDialogBox();
}

} // namespace meeting
