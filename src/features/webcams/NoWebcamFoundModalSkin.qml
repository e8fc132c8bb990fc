import QtQuick
import QtQuick.Layouts
import Velmora.Controls
import Velmora.Webcams

// The no-webcam notice: a short text and one button.
DialogFrame {
    id: skin
    required property NoWebcamFoundModal host

    objectName: "noWebcamFoundModal"
    title: skin.host.title
    implicitWidth: 500
    onCloseRequested: skin.host.pressOk()

    PlainText {
        Layout.fillWidth: true
        text: skin.host.message
    }
    TouchButton {
        objectName: "btnOk"
        Layout.alignment: Qt.AlignRight
        text: qsTr("OK")
        onClicked: skin.host.pressOk()
    }
}
