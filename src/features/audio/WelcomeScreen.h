#pragma once

// The welcome a presenter of a free-account meeting gets once per meeting
// session: a first page, then the dial-in panel. Its close records for the
// rest of the session that the presenter has finished it.

#include "ConferenceCallInfo.h"
#include "session/PL_ModalDialogPanel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace controls {
class PopUpLayer;
}

namespace audio {

class WelcomeScreen : public session::PL_ModalDialogPanel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the phone bridge")
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    Q_PROPERTY(audio::ConferenceCallInfo *callInfo READ callInfo NOTIFY stateChanged)
    // The meeting's address, which the first page offers to pass on.
    Q_PROPERTY(QString meetingUrl READ meetingUrl CONSTANT)

public:
    static constexpr QStringView STATE_INVITE = u"InviteOthers";
    static constexpr QStringView STATE_JOIN_CALL = u"JoinTheCall";
    static constexpr QStringView TITLE_INVITE = u"Welcome";
    static constexpr QStringView TITLE_JOIN_CALL = u"Join The Call";

    explicit WelcomeScreen(QObject *parent = nullptr);
    ~WelcomeScreen() override;

    // A new dialog over `layer` (the meeting screen's pop-ups when none is given); gone once closed.
    static WelcomeScreen *open(controls::PopUpLayer *layer = nullptr);

    QString state() const { return m_joinCall ? STATE_JOIN_CALL.toString() : STATE_INVITE.toString(); }
    // Made when the second page is first shown.
    ConferenceCallInfo *callInfo() const { return m_callInfo.get(); }
    QString meetingUrl() const;
    QUrl skin() const override;

    Q_INVOKABLE void pressContinue();
    Q_INVOKABLE void pressBack();
    Q_INVOKABLE void pressClose();

Q_SIGNALS:
    void stateChanged();

private:
    bool m_joinCall = false;
    std::unique_ptr<ConferenceCallInfo> m_callInfo;
};

} // namespace audio
