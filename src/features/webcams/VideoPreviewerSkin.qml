pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Velmora.Controls
import Velmora.Webcams

// The webcam preview: the own camera's picture, the camera and connection
// choices, and the button that asks for access or starts the broadcast.
ModalDialogFrame {
    id: skin
    required property VideoPreviewer host
    dialog: host

    objectName: "videoPreviewer"
    implicitWidth: 525
    onCloseRequested: skin.host.pressClose()

    ColumnLayout {
        Layout.fillWidth: true
        spacing: Theme.spacing

        ParticipantDisplaySkin {
            objectName: "previewParticipantDisplay"
            host: skin.host.previewParticipantDisplay
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 320
            Layout.preferredHeight: 240
        }

        PlainText {
            objectName: "cameraPreview"
            Layout.fillWidth: true
            visible: text.length > 0
            text: skin.host.cameraPreviewText
            color: Theme.textMuted
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingSmall

            Basic.ComboBox {
                objectName: "webcamList"
                Layout.fillWidth: true
                implicitHeight: Theme.touchTarget
                model: skin.host.webcamList
                textRole: "name"
                currentIndex: skin.host.webcamIndex
                Accessible.name: qsTr("Camera")
                onActivated: index => skin.host.selectWebcam(index)
            }
            TouchButton {
                objectName: "btnFrontCam"
                kind: TouchButton.Kind.Secondary
                iconName: "camera_front"
                Accessible.name: qsTr("Front camera")
                onClicked: skin.host.pressFrontCamera()
            }
            TouchButton {
                objectName: "btnBackCam"
                kind: TouchButton.Kind.Secondary
                iconName: "camera_rear"
                Accessible.name: qsTr("Back camera")
                onClicked: skin.host.pressBackCamera()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingSmall

            PlainText {
                objectName: "lblSelectBandwidth"
                text: qsTr("Connection")
                wrapMode: Text.NoWrap
            }
            // The connection types side by side: one touch picks one.
            RowLayout {
                objectName: "bandwidthSelectionCB"
                Layout.fillWidth: true
                spacing: Theme.spacingSmall
                Accessible.role: Accessible.RadioButton
                Accessible.name: qsTr("Connection")
                Repeater {
                    model: skin.host.connectionTypes
                    delegate: TouchButton {
                        required property int index
                        required property string modelData
                        objectName: "connectionType" + modelData
                        Layout.fillWidth: true
                        kind: index === skin.host.connectionTypeIndex ? TouchButton.Kind.Primary
                                                                      : TouchButton.Kind.Secondary
                        text: modelData
                        Accessible.checked: index === skin.host.connectionTypeIndex
                        onClicked: skin.host.connectionTypeIndex = index
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingSmall

            Item { Layout.fillWidth: true }
            TouchButton {
                objectName: "btnClose"
                kind: TouchButton.Kind.Quiet
                text: qsTr("Cancel")
                onClicked: skin.host.pressClose()
            }
            TouchButton {
                objectName: "btnStartBroadcasting"
                text: skin.host.startLabel
                enabled: skin.host.startEnabled
                onClicked: skin.host.pressStart()
            }
        }
    }
}
