import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Velmora.Controls
import Velmora.ScreenShare

// The capture applet may not run yet: what to do, and one button.
ModalDialogFrame {
    id: skin
    required property JavaPermissionArrow host
    dialog: host

    objectName: "JavaPermissionArrow"
    // Its own size, never past the window.
    width: Math.min(host.dialogSize.width, Window.width - 2 * Theme.spacing)
    height: Math.min(host.dialogSize.height, Window.height - 2 * Theme.spacing)
    onCloseRequested: host.pressButton()

    PlainText {
        id: body
        objectName: "permissionBody"
        Layout.fillWidth: true
        text: skin.host.body
    }
    Item { Layout.fillHeight: true }
    TouchButton {
        id: button
        objectName: "btnPermissionOk"
        Layout.alignment: Qt.AlignRight
        text: qsTr("OK")
        onClicked: skin.host.pressButton()
    }
}
