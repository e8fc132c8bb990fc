import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Velmora.Controls
import Velmora.Meeting

// The log viewer: the application log in a scrolling text area and one
// button that sends it.
DialogFrame {
    id: skin
    required property LogDisplay host
    objectName: "logDisplay"
    title: qsTr("Application Log")
    implicitWidth: 600
    implicitHeight: 500
    onCloseRequested: host.pressClose()

    Basic.ScrollView {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredHeight: 340
        clip: true
        Basic.TextArea {
            objectName: "logText"
            text: skin.host.logText
            textFormat: TextEdit.PlainText
            readOnly: true
            wrapMode: TextEdit.WrapAnywhere
            font.family: "monospace"
            font.pixelSize: Theme.fontSmall
            color: Theme.text
            background: Rectangle { color: Theme.dialogSunken; radius: Theme.radiusSmall }
        }
    }
    TouchButton {
        objectName: "btnSendLog"
        text: qsTr("Send the log")
        iconName: "send"
        Layout.alignment: Qt.AlignRight
        onClicked: skin.host.pressSend()
    }
}
