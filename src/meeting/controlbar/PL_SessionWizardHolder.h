#pragma once

// The presenter's confirmation before the meeting ends for everybody. It may
// take an address to which the attendees' pages go when the meeting ends,
// hands that to the server, then asks the control bar to end the meeting.
// A new one is made for every opening; the meeting's end closes it.

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace controls {
class PopUpLayer;
}

namespace meeting {

class PL_SessionWizardHolder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the control bar")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString URLText READ urlText WRITE setUrlText NOTIFY urlTextChanged)

public:
    explicit PL_SessionWizardHolder(controls::PopUpLayer &layer, QObject *parent = nullptr);

    static QString title();
    QString urlText() const { return m_urlText; }
    void setUrlText(const QString &text);

    // Sends the redirect address when one is typed (as typed), then asks for the end.
    Q_INVOKABLE void endSession();
    Q_INVOKABLE void closeDialogBox();

Q_SIGNALS:
    void urlTextChanged();

private:
    QPointer<controls::PopUpLayer> m_layer;
    QString m_urlText;
};

} // namespace meeting
