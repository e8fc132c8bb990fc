#pragma once

// The presenter's confirmation before the meeting ends for everybody. It may
// take an address to which the attendees' pages go when the meeting ends,
// hands that to the server, then asks the control bar to end the meeting.
// A new one is made for every opening; as every meeting dialog it closes at
// the meeting's end, stays in the middle and never shows in a recording.

#include "session/PL_ModalDialogPanel.h"

#include <QtQml/qqmlregistration.h>

namespace meeting {

class PL_SessionWizardHolder : public session::PL_ModalDialogPanel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the control bar")
    Q_PROPERTY(QString URLText READ urlText WRITE setUrlText NOTIFY urlTextChanged)
    Q_PROPERTY(QString textSessionStart READ textSessionStart CONSTANT)
    Q_PROPERTY(QString textSessionEnd READ textSessionEnd CONSTANT)

public:
    explicit PL_SessionWizardHolder(QObject *parent = nullptr);

    static QString dialogTitle();
    QString urlText() const { return m_urlText; }
    void setUrlText(const QString &text);
    QString textSessionStart() const { return {}; }
    QString textSessionEnd() const { return {}; }
    QUrl skin() const override;

    // Sends the redirect address when one is typed (as typed), then asks for the end.
    Q_INVOKABLE void endSession();

Q_SIGNALS:
    void urlTextChanged();

private:
    QString m_urlText;
};

} // namespace meeting
