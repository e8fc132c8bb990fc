import QtQuick
import QtQuick.Window
import QtQuick.Layouts
import Velmora.Controls
import Velmora.Audio

// The presenter's welcome: a first page, then how to join the call.
ModalDialogFrame {
    id: skin
    required property WelcomeScreen host
    readonly property bool joinCall: host.state === "JoinTheCall"
    dialog: host

    objectName: "welcomeScreen"
    // One size for both pages, so the dialog stays put when its page changes,
    // unless its content needs more; never past the window.
    implicitWidth: 600
    implicitHeight: Math.max(510, contentFitHeight)
    width: Math.min(implicitWidth, Window.width - 2 * Theme.spacing)
    height: Math.min(implicitHeight, Window.height - 2 * Theme.spacing)
    closable: joinCall
    onCloseRequested: host.pressClose()

    PlainText {
        visible: !skin.joinCall
        text: qsTr("Your meeting is ready. Invite others, then join the call.")
        Layout.fillWidth: true
    }
    ColumnLayout {
        objectName: "inviteGroup"
        visible: !skin.joinCall
        Layout.fillWidth: true
        Layout.topMargin: Theme.spacingLarge
        spacing: Theme.spacing
        Icon { name: "group_add"; size: 64; color: Theme.accent; Layout.alignment: Qt.AlignHCenter }
        PlainText {
            text: skin.host.meetingUrl.length > 0 ? qsTr("Send this address to the people you want to meet:")
                                                  : qsTr("Invite the people you want to meet from the bar's Invite button.")
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
        Rectangle {
            visible: skin.host.meetingUrl.length > 0
            color: Theme.dialogSunken
            border.color: Theme.dialogBorder
            radius: Theme.radiusSmall
            Layout.fillWidth: true
            implicitHeight: address.implicitHeight + 2 * Theme.spacing
            // Selectable, so that it can be copied; a plain text, whatever it holds.
            TextEdit {
                id: address
                objectName: "meetingUrl"
                anchors.fill: parent
                anchors.margins: Theme.spacing
                text: skin.host.meetingUrl
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.WrapAnywhere
                horizontalAlignment: TextEdit.AlignHCenter
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontLarge
            }
        }
        PlainText {
            text: qsTr("Then continue to join the meeting's audio.")
            color: Theme.textMuted
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
    }
    PlainText {
        visible: skin.joinCall
        text: qsTr("To be heard, call in by telephone with the number, code and PIN below.")
        Layout.fillWidth: true
    }
    // The dial-in panel, made when its page is first shown, laid out as the column's own child.
    Repeater {
        model: skin.joinCall && skin.host.callInfo !== null ? [skin.host.callInfo] : []
        ConferenceCallInfoSkin {
            required property ConferenceCallInfo modelData
            host: modelData
            Layout.alignment: Qt.AlignHCenter
        }
    }
    Item { Layout.fillHeight: true } // the buttons stand at the bottom, the content at the top
    RowLayout {
        Layout.alignment: Qt.AlignRight
        TouchButton {
            objectName: "btnBack"; visible: skin.joinCall; text: qsTr("Back"); kind: TouchButton.Kind.Secondary
            onClicked: skin.host.pressBack()
        }
        TouchButton {
            objectName: "btnContinue"; visible: !skin.joinCall; text: qsTr("Continue")
            onClicked: skin.host.pressContinue()
        }
        TouchButton {
            objectName: "btnClose"; visible: skin.joinCall; text: qsTr("Close")
            onClicked: skin.host.pressClose()
        }
    }
}
