import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Velmora.Controls
import Velmora.Invite

// "Invite Others": the server invitation or, for a free account, the mail
// client's; below them the meeting's address with its copy control.
ModalDialogFrame {
    id: skin
    required property InviteModal host
    readonly property Invite view: host.invite
    dialog: host

    objectName: "inviteModal"
    onCloseRequested: host.close()

    ColumnLayout {
        objectName: "accountGroup"
        visible: skin.view.state === Invite.Account
        Layout.fillWidth: true
        spacing: Theme.spacingSmall
        PlainText { text: qsTr("E-mail addresses, separated by commas or spaces"); color: Theme.textMuted }
        Basic.TextField {
            objectName: "emailInput"
            Layout.fillWidth: true
            Layout.preferredWidth: 420
            implicitHeight: Theme.touchTarget
            text: skin.view.addresses
            inputMethodHints: Qt.ImhEmailCharactersOnly
            Accessible.name: qsTr("E-mail addresses")
            onTextEdited: skin.view.addresses = text
        }
        PlainText { text: qsTr("Personal message"); color: Theme.textMuted }
        Basic.TextArea {
            id: txtCustomMessage
            objectName: "txtCustomMessage"
            Layout.fillWidth: true
            Layout.preferredHeight: 96
            // Framed like the address field above, so that it reads as a place to type.
            background: Rectangle {
                color: Theme.dialog
                border.color: txtCustomMessage.activeFocus ? Theme.accent : Theme.dialogBorder
                border.width: txtCustomMessage.activeFocus ? 2 : 1
            }
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            text: skin.view.customMessage
            Accessible.name: qsTr("Personal message")
            onTextChanged: if (text !== skin.view.customMessage) skin.view.customMessage = text
        }
        TouchButton {
            objectName: "btnSendInvitation"
            text: qsTr("Send Invitations")
            enabled: !skin.view.sending
            Layout.alignment: Qt.AlignRight
            onClicked: skin.view.sendInvitation()
        }
    }
    TouchButton {
        objectName: "btnSendInvitationMailto"
        visible: skin.view.state === Invite.AccountFree
        text: qsTr("Write an Invitation")
        iconName: "mail"
        onClicked: skin.view.accountFreeMailto()
    }
    PlainText { text: qsTr("Meeting address"); color: Theme.textMuted }
    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingSmall
        Basic.TextField {
            id: txtURL
            objectName: "txtURL"
            Layout.fillWidth: true
            implicitHeight: Theme.touchTarget
            readOnly: true
            text: skin.view.meetingUrl
            Accessible.name: qsTr("Meeting address")
            onActiveFocusChanged: if (activeFocus) selectAll()
            TapHandler { onTapped: { txtURL.forceActiveFocus(); txtURL.selectAll() } }
        }
        TouchButton {
            objectName: "btnCopyToClipboard"
            kind: TouchButton.Kind.Secondary
            text: qsTr("Copy")
            iconName: "content_copy"
            onClicked: skin.view.copyToClipboard()
        }
    }
    TouchButton {
        objectName: "btnClose"
        kind: TouchButton.Kind.Quiet
        text: qsTr("Close")
        Layout.alignment: Qt.AlignRight
        onClicked: skin.host.close()
    }
}
