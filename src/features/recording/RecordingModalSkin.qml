import QtQuick
import QtQuick.Layouts
import Velmora.Controls
import Velmora.Recording

// The recording dialog: a film picture beside the status text and the main
// button, or, for a meeting that already has a recording, the choice
// between appending to it and overwriting it.
ModalDialogFrame {
    id: skin
    required property RecordingModal host
    readonly property bool overwriting: host.state === RecordingModal.Overwrite
    dialog: host

    objectName: "recordingModal"
    implicitWidth: 450
    onCloseRequested: host.close()

    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacing
        Icon {
            objectName: "filmPicture"
            name: "movie"
            size: 48
            color: Theme.accent
            Layout.alignment: Qt.AlignTop
        }
        // Our own texts, with "<br/>" for their line breaks.
        Text {
            objectName: skin.overwriting ? "txtOverwriteRecordingStatus" : "txtRecordingStatus"
            text: skin.overwriting ? skin.host.txtOverwriteRecordingStatus : skin.host.txtRecordingStatus
            textFormat: Text.StyledText
            wrapMode: Text.WordWrap
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
            Layout.fillWidth: true
            Layout.preferredWidth: 330
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: Theme.spacing
        spacing: Theme.spacingSmall
        Item { Layout.fillWidth: true }
        TouchButton {
            objectName: "btnRecording"
            visible: !skin.overwriting
            kind: skin.host.btnRecording === "Stop Recording" ? TouchButton.Kind.Danger : TouchButton.Kind.Primary
            iconName: skin.host.btnRecording === "Stop Recording" ? "stop" : "fiber_manual_record"
            text: skin.host.btnRecording
            enabled: skin.host.btnRecording !== "Please wait..."
            onClicked: skin.host.pressRecording()
        }
        TouchButton {
            objectName: "btnAppend"
            visible: skin.overwriting
            kind: TouchButton.Kind.Primary
            text: qsTr("Append")
            onClicked: skin.host.pressAppend()
        }
        TouchButton {
            objectName: "btnOverwrite"
            visible: skin.overwriting
            kind: TouchButton.Kind.Danger
            text: qsTr("Overwrite")
            onClicked: skin.host.pressOverwrite()
        }
        TouchButton {
            objectName: "btnRecordingClose"
            kind: TouchButton.Kind.Secondary
            text: skin.host.closeLabel
            onClicked: skin.host.close()
        }
    }
}
