/*
 * Runs the invitation view and the dialog around it. The view takes the meeting's address and
 * connection from the shared model, checks the typed addresses, and then hands the work to the
 * server, the device's mail client or the clipboard. Problems and results are told in alerts. The
 * dialog holds the view as a member and closes when the view signals a sent invitation or a
 * finished copy, while a failed sending leaves it open with the typed text still in place.
 */
#include "features/invite/Invite.h"

#include "controls/CustomAlert.h"
#include "controls/PopUpLayer.h"
#include "features/invite/Invitation.h"
#include "platform/device/Browser.h"
#include "session/Constants.h"
#include "session/PL_ModelLocator.h"
#include "session/ServerCalls.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcInvite, "velmora.invite")

using namespace Qt::StringLiterals;

namespace invite {

namespace {

session::PL_ModelLocator *model() { return session::PL_ModelLocator::getInstance(); }

} // namespace

// Either of the two flags is enough for the free-account view. The choice is made once, here,
// which is what lets the property be CONSTANT.
Invite::Invite(Settings settings, QObject *parent)
    : QObject(parent), m_settings(std::move(settings)),
      m_state(model()->isAccountFreeMeeting() || model()->rootVariableVO()->isAccountFreeMeeting()
                  ? ViewState::AccountFree
                  : ViewState::Account)
{}

void Invite::setAddresses(const QString &text)
{
    // Setting an equal text emits nothing, so a field bound in both directions does not keep
    // calling itself.
    if (m_addresses == text)
        return;
    m_addresses = text;
    Q_EMIT addressesChanged();
}

void Invite::setCustomMessage(const QString &text)
{
    if (m_customMessage == text)
        return;
    m_customMessage = text;
    Q_EMIT customMessageChanged();
}

QString Invite::meetingUrl() const { return model()->audiencePath(); }

void Invite::sendInvitation()
{
    // This catches only a truly empty field. Text made of spaces gets past it, is trimmed to
    // nothing below, and then fails as an invalid address.
    if (m_addresses.isEmpty()) {
        controls::CustomAlert::show(u"Please enter at least one e-mail address."_s, u"Invalid E-mail"_s);
        return;
    }
    // Going through the setter shows the trimmed text in the field too. Without the trim, a
    // trailing space would split off an empty piece and fail a good list.
    setAddresses(m_addresses.trimmed());
    if (!isAddressList(m_addresses)) {
        controls::CustomAlert::show(u"You've entered an invalid e-mail address."_s, u"Invalid E-mail"_s);
        return;
    }
    session::ServerCalls *calls = model()->serverCalls();
    if (!calls) {
        qCWarning(lcInvite) << "no connection: the invitations cannot be sent";
        controls::CustomAlert::show(u"The following error occurred trying to send your invitations: not connected"_s,
                                    u"Invitations not sent"_s);
        return;
    }
    // Set only after the checks that can return early, because from here on just the two reply
    // handlers clear it.
    m_sending = true;
    Q_EMIT sendingChanged();
    calls->call(
        INVITE_CALL.toString(),
        this,
        [this](const amf::Value &) {
            m_sending = false;
            Q_EMIT sendingChanged();
            controls::CustomAlert::show(u"Invitations successfully sent!"_s, u"Invitations Sent"_s);
            // Comes last because it closes the dialog that owns this view.
            Q_EMIT inviteSuccess();
        },
        [this](const amf::Value &fault) {
            m_sending = false;
            Q_EMIT sendingChanged();
            // A fault may be an object with a description or a bare value; either way some text is
            // shown.
            const QString text = fault.isObject() && fault.contains(u"description") ? fault[u"description"].toString()
                                                                                    : fault.toString();
            controls::CustomAlert::show(u"The following error occurred trying to send your invitations: "_s + text,
                                        u"Invitations not sent"_s);
        },
        {amf::Value(m_addresses), amf::Value(m_customMessage), amf::Value(false)});
}

void Invite::accountFreeMailto()
{
    const QUrl mail =
        mailtoAddress({model()->audiencePath(), m_settings.dialInNumber, m_settings.accessCode, m_settings.publicSite});
    model()->browser().open(mail, u"_self"_s);
}

void Invite::copyToClipboard()
{
    QGuiApplication::clipboard()->setText(model()->audiencePath());
    // The signal that closes the dialog is left to the alert's callback, not emitted straight
    // after the copy.
    controls::CustomAlert::show(session::PL_Constants::INVITE_MODAL_COPY_SUCCESS.toString(),
                                session::PL_Constants::INVITE_MODAL_COPY_TITLE.toString(),
                                controls::CustomAlert::kDefaultFlags,
                                nullptr,
                                this,
                                [this] { Q_EMIT copiedToClipboard(); });
}

InviteModal::InviteModal(Invite::Settings settings, QObject *parent)
    : PL_ModalDialogPanel(u"Invite Others"_s, parent), m_invite(std::move(settings))
{
    connect(&m_invite, &Invite::inviteSuccess, this, &InviteModal::close);
    connect(&m_invite, &Invite::copiedToClipboard, this, &InviteModal::close);
    closeOnDemotion();
}

InviteModal *InviteModal::open(Invite::Settings settings, controls::PopUpLayer *layer)
{
    // Null comes back when neither the caller nor the shell has a layer, so callers must check the
    // result.
    if (!layer)
        layer = shellLayer();
    if (!layer)
        return nullptr;
    return PL_ModalDialogPanel::open(*layer, std::make_unique<InviteModal>(std::move(settings)));
}

QUrl InviteModal::skin() const { return QUrl(u"qrc:/Velmora/Invite/InviteModalSkin.qml"_s); }

void InviteModal::close()
{
    // Listeners are told before the box is closed, while the dialog is still in place.
    Q_EMIT closed();
    closeDialogBox();
}

} // namespace invite
