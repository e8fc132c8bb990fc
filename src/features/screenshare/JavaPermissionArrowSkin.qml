import QtQuick
import QtQuick.Layouts
import Velmora.Controls
import Velmora.ScreenShare

// The capture applet may not run yet: what to do, and one button.
DialogFrame {
    id: skin
    required property JavaPermissionArrow host

    objectName: "JavaPermissionArrow"
    title: host.title
    implicitWidth: 450
    implicitHeight: 250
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
