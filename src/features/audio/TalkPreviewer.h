#pragma once

// The audio set-up dialog: listening online through the device, or the
// telephone with the dial-in information. Opening it applies the current
// choice once more; its tabs switch through the phone bridge.

#include "ConferenceCallInfo.h"
#include "session/PL_ModalDialogPanel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace controls {
class PopUpLayer;
}

namespace audio {

class TalkPreviewer : public session::PL_ModalDialogPanel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the webcam strip")
    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY stateChanged)
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    Q_PROPERTY(audio::ConferenceCallInfo *cci READ cci CONSTANT)
    Q_PROPERTY(int redraws READ redraws NOTIFY redrawn)

public:
    static constexpr QStringView STATE_MICROPHONE = u"MicrophoneMobile";
    static constexpr QStringView STATE_PHONE = u"Phone";

    explicit TalkPreviewer(QObject *parent = nullptr);

    // A new dialog over `layer` (the meeting screen's pop-ups when none is
    // given), with the current choice applied; gone once closed.
    static TalkPreviewer *open(controls::PopUpLayer *layer = nullptr);

    int selectedTab() const { return m_tab; }
    QString state() const { return (m_tab == 1 ? STATE_PHONE : STATE_MICROPHONE).toString(); }
    ConferenceCallInfo *cci() { return &m_cci; }
    int redraws() const { return m_redraws; }
    QUrl skin() const override;

    Q_INVOKABLE void selectTab(int index);
    Q_INVOKABLE void pressClose();

Q_SIGNALS:
    void stateChanged();
    void redrawn();

protected:
    void creationCompleteHandler() override;

private:
    int m_tab = 1;
    int m_redraws = 0;
    ConferenceCallInfo m_cci;
};

} // namespace audio
