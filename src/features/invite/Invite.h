#pragma once

// The invitation view: e-mail invitations sent by the server, a mail written
// in the device's mail client for a free account's meeting, and the meeting's
// address copied to the clipboard.

#include "session/PL_ModalDialogPanel.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace controls {
class PopUpLayer;
}

namespace invite {

class Invite : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the invitation dialog")
    Q_PROPERTY(ViewState state READ state CONSTANT)
    Q_PROPERTY(QString addresses READ addresses WRITE setAddresses NOTIFY addressesChanged)
    Q_PROPERTY(QString customMessage READ customMessage WRITE setCustomMessage NOTIFY customMessageChanged)
    Q_PROPERTY(QString meetingUrl READ meetingUrl CONSTANT)
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)

public:
    enum class ViewState { Account, AccountFree };
    Q_ENUM(ViewState)

    static constexpr QStringView INVITE_CALL = u"client_inviteOtherUsers";

    // The phone bridge's dial-in values, and the service's public address that ends the mail.
    struct Settings
    {
        QString dialInNumber;
        QString accessCode;
        QString publicSite;
    };

    explicit Invite(Settings settings, QObject *parent = nullptr);

    ViewState state() const { return m_state; }
    QString addresses() const { return m_addresses; }
    void setAddresses(const QString &text);
    QString customMessage() const { return m_customMessage; }
    void setCustomMessage(const QString &text);
    QString meetingUrl() const;
    bool sending() const { return m_sending; }

    Q_INVOKABLE void sendInvitation();
    Q_INVOKABLE void accountFreeMailto();
    Q_INVOKABLE void copyToClipboard();

Q_SIGNALS:
    void addressesChanged();
    void customMessageChanged();
    void sendingChanged();
    void inviteSuccess();
    void copiedToClipboard();

private:
    Settings m_settings;
    ViewState m_state;
    QString m_addresses;
    QString m_customMessage;
    bool m_sending = false;
};

// The dialog "Invite Others": one invitation view, closed by its close
// button or once the view has invited or copied.
class InviteModal : public session::PL_ModalDialogPanel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened with InviteModal::open")
    Q_PROPERTY(invite::Invite *invite READ invite CONSTANT)

public:
    explicit InviteModal(Invite::Settings settings, QObject *parent = nullptr);

    // A new dialog over `layer` (the meeting screen's pop-ups when none is given); it is gone once closed.
    static InviteModal *open(Invite::Settings settings, controls::PopUpLayer *layer = nullptr);

    Invite *invite() { return &m_invite; }
    QUrl skin() const override;
    Q_INVOKABLE void close();

Q_SIGNALS:
    void closed();

private:
    Invite m_invite;
};

} // namespace invite
