import QtQuick
import QtQuick.Layouts
import Velmora.Controls

// The message box: a title bar with a close control, the message, one button.
DialogFrame {
    id: skin
    required property CustomAlert host

    title: host.title
    objectName: "customAlert"
    onCloseRequested: host.close()

    PlainText {
        objectName: "message"
        text: skin.host.message
        Layout.fillWidth: true
        Layout.maximumWidth: Theme.dialogMaxWidth - 2 * Theme.spacingLarge
        elide: Text.ElideNone
    }
    TouchButton {
        objectName: "okButton"
        text: qsTr("OK")
        Layout.alignment: Qt.AlignRight
        focus: true
        onClicked: skin.host.close()
        Keys.onReturnPressed: skin.host.close()
        Keys.onEscapePressed: skin.host.close()
    }
}
