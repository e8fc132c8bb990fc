import QtQuick
import QtQuick.Layouts
import Velmora.Controls
import Velmora.Webcams

// The no-webcam notice: a short text and one button, which sends the notice
// flying into the control bar's webcam button.
ModalDialogFrame {
    id: skin
    required property NoWebcamFoundModal host
    dialog: host

    objectName: "noWebcamFoundModal"
    implicitWidth: 500
    onCloseRequested: skin.host.pressOk(skin)

    PlainText {
        Layout.fillWidth: true
        text: skin.host.message
    }
    TouchButton {
        objectName: "btnOk"
        Layout.alignment: Qt.AlignRight
        text: qsTr("OK")
        onClicked: skin.host.pressOk(skin)
    }
}
