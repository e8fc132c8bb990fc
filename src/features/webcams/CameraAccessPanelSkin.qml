import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Velmora.Controls
import Velmora.Webcams

// The device's privacy panel: may this app use the camera? Allow or deny,
// and whether to remember the answer for later meetings.
DialogFrame {
    id: skin
    required property CameraAccessPanel host

    objectName: "privacyPanel"
    title: qsTr("Camera and microphone access")
    implicitWidth: 420
    onCloseRequested: skin.host.close()

    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacing
        Icon {
            name: "videocam"
            size: 2 * Theme.iconSize
            color: Theme.accent
        }
        PlainText {
            objectName: "privacyQuestion"
            Layout.fillWidth: true
            text: qsTr("Velmora wants to use your camera. Nothing is shown to anybody until you start your broadcast.")
        }
    }

    Basic.CheckBox {
        id: remember
        objectName: "chkRemember"
        Layout.fillWidth: true
        implicitHeight: Theme.touchTarget
        text: qsTr("Remember my answer")
        checked: skin.host.remember
        font.pixelSize: Theme.fontBody
        Accessible.name: text
        onToggled: skin.host.remember = remember.checked
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingSmall
        Item { Layout.fillWidth: true }
        TouchButton {
            objectName: "btnDeny"
            kind: TouchButton.Kind.Secondary
            text: qsTr("Deny")
            onClicked: skin.host.deny()
        }
        TouchButton {
            objectName: "btnAllow"
            text: qsTr("Allow")
            onClicked: skin.host.allow()
        }
    }
}
