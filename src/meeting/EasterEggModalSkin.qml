import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Velmora.Controls
import Velmora.Meeting

// The hidden settings dialog: one switch and a close button.
ModalDialogFrame {
    id: skin
    required property EasterEggModal host
    dialog: host
    objectName: "easterEggModal"
    closable: false

    PlainText {
        text: skin.host.switchEnabled ? qsTr("Settings for testing the encoder. They last until the meeting reconnects.")
                                      : qsTr("This runtime cannot change the encoder.")
        wrapMode: Text.WordWrap
        Layout.fillWidth: true
        Layout.preferredWidth: 360
    }
    Basic.Switch {
        id: toggle
        objectName: "encodeH264"
        text: qsTr("Encode webcams with H.264")
        checked: skin.host.encodeH264
        enabled: skin.host.switchEnabled
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontBody
        implicitHeight: Theme.touchTarget
        Accessible.name: text
        onToggled: skin.host.toggleEncodeH264()
        opacity: enabled ? 1 : Theme.opacityDisabled
    }
    TouchButton {
        objectName: "btnClose"
        text: qsTr("Close")
        Layout.alignment: Qt.AlignRight
        onClicked: skin.host.pressClose()
    }
}
