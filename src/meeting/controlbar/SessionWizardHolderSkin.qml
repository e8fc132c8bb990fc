import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Velmora.Controls
import Velmora.ControlBar

// The end-of-meeting confirmation: an optional address for the attendees'
// pages, then end the meeting or keep it going.
ModalDialogFrame {
    id: skin
    required property PL_SessionWizardHolder host

    dialog: host
    objectName: "endMeetingDialogSkin"
    implicitWidth: 600
    onCloseRequested: host.closeDialogBox()

    PlainText {
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        text: qsTr("Everyone will be logged out. You can send the attendees to a web page of your choice when the meeting ends.")
        color: Theme.text
        font.pixelSize: Theme.fontBody
    }
    Basic.TextField {
        id: urlField
        objectName: "URLText"
        Layout.fillWidth: true
        implicitHeight: Theme.touchTarget
        placeholderText: qsTr("Web page for attendees (optional)")
        inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontBody
        color: Theme.text
        Accessible.name: placeholderText
        text: skin.host.URLText
        onTextEdited: skin.host.URLText = text
        background: Rectangle {
            radius: Theme.radiusSmall
            color: Theme.dialogSunken
            border.color: urlField.activeFocus ? Theme.accent : Theme.dialogBorder
        }
    }
    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: Theme.spacingSmall
        spacing: Theme.spacing
        Item { Layout.fillWidth: true }
        TouchButton {
            objectName: "btnEndSession"
            kind: TouchButton.Kind.Danger
            text: qsTr("End Meeting")
            onClicked: skin.host.endSession()
        }
        TouchButton {
            objectName: "btnCancelEnd"
            kind: TouchButton.Kind.Secondary
            text: qsTr("Keep Meeting")
            onClicked: skin.host.closeDialogBox()
        }
    }
}
