pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Velmora.Controls
import Velmora.Webcams

// The device selection dialog: while no device is found, what to do and a
// refresh; once found, the camera and microphone lists and the connection.
ModalDialogFrame {
    id: skin
    required property MultiCameraSelector host
    dialog: host
    readonly property bool found: skin.host.viewState === MultiCameraSelector.WebcamOrMicFound

    objectName: "multiCameraSelector"
    implicitWidth: 436
    onCloseRequested: skin.host.pressCancel()

    ColumnLayout {
        Layout.fillWidth: true
        Layout.minimumHeight: 400 - 2 * Theme.spacingLarge - Theme.touchTarget - Theme.spacingSmall
        spacing: Theme.spacing

        PlainText {
            objectName: "serchingHeader"
            Layout.fillWidth: true
            visible: !skin.found && skin.host.searching
            font.pixelSize: Theme.fontLarge
            text: qsTr("Looking for a webcam and a microphone\u2026")
        }
        PlainText {
            objectName: "cantFindHeader"
            Layout.fillWidth: true
            visible: !skin.found && !skin.host.searching
            font.pixelSize: Theme.fontLarge
            font.weight: Font.DemiBold
            text: qsTr("We can't find a webcam or a microphone.")
        }
        PlainText {
            objectName: "cantFindBody"
            Layout.fillWidth: true
            visible: !skin.found && !skin.host.searching
            color: Theme.textMuted
            text: qsTr("Plug one in, or allow this app to use it in the device's settings, then look again.")
        }

        PlainText {
            visible: skin.found
            font.weight: Font.DemiBold
            text: qsTr("Webcam")
        }
        ListView {
            objectName: "webcamList"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(contentHeight, 3 * 60 + 2 * spacing)
            visible: skin.found
            clip: true
            spacing: Theme.spacingSmall
            model: skin.host.webcamList
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Webcam")
            delegate: WebcamAndMicrophoneSelectionListItemRenderer {
                required property int index
                required property string name
                width: ListView.view.width
                iconMode: "C"
                text: name
                selected: index === skin.host.webcamIndex
                onClicked: skin.host.webcamIndex = index
            }
        }

        PlainText {
            visible: skin.found
            font.weight: Font.DemiBold
            text: qsTr("Microphone")
        }
        ListView {
            objectName: "microphoneList"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(contentHeight, 2 * 60 + spacing)
            visible: skin.found
            clip: true
            spacing: Theme.spacingSmall
            model: skin.host.microphoneList
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Microphone")
            delegate: WebcamAndMicrophoneSelectionListItemRenderer {
                required property int index
                required property string modelData
                width: ListView.view.width
                iconMode: "M"
                text: modelData
                selected: index === skin.host.microphoneIndex
                onClicked: skin.host.microphoneIndex = index
            }
        }

        RowLayout {
            Layout.fillWidth: true
            visible: skin.found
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

        Item { Layout.fillHeight: true }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingSmall
            Item { Layout.fillWidth: true }
            TouchButton {
                objectName: "btnCancel"
                kind: TouchButton.Kind.Quiet
                text: qsTr("Cancel")
                onClicked: skin.host.pressCancel()
            }
            TouchButton {
                objectName: "btnRefresh"
                visible: !skin.found
                enabled: !skin.host.searching
                text: qsTr("Look again")
                onClicked: skin.host.pressRefresh()
            }
            TouchButton {
                objectName: "btnSave"
                visible: skin.found
                text: qsTr("Save")
                onClicked: skin.host.pressSave()
            }
        }
    }
}
