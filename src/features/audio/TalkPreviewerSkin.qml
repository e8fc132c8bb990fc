import QtQuick
import QtQuick.Window
import QtQuick.Layouts
import Velmora.Controls
import Velmora.Audio

// The audio set-up: online through the device, or the telephone with the dial-in panel.
ModalDialogFrame {
    id: skin
    required property TalkPreviewer host
    dialog: host

    objectName: "talkPreviewer"
    // One size for both tabs, so the dialog stays put when the tab changes,
    // unless its content needs more; never past the window.
    implicitWidth: 525
    implicitHeight: Math.max(575, contentFitHeight)
    width: Math.min(implicitWidth, Window.width - 2 * Theme.spacing)
    height: Math.min(implicitHeight, Window.height - 2 * Theme.spacing)
    onCloseRequested: host.pressClose()

    RowLayout {
        objectName: "audioTabNav"
        Layout.fillWidth: true
        TouchButton {
            objectName: "tabDevice"; text: qsTr("This device"); iconName: "volume_up"; Layout.fillWidth: true
            kind: skin.host.selectedTab === 0 ? TouchButton.Kind.Primary : TouchButton.Kind.Secondary
            onClicked: skin.host.selectTab(0)
        }
        TouchButton {
            objectName: "tabPhone"; text: qsTr("Telephone"); iconName: "phone"; Layout.fillWidth: true
            kind: skin.host.selectedTab === 1 ? TouchButton.Kind.Primary : TouchButton.Kind.Secondary
            onClicked: skin.host.selectTab(1)
        }
    }
    Item { Layout.fillHeight: true } // the content stands in the middle, between the tabs and the button
    ColumnLayout {
        objectName: "listeningOnline"
        visible: skin.host.selectedTab === 0
        Layout.fillWidth: true
        Layout.topMargin: Theme.spacingLarge
        spacing: Theme.spacing
        Icon { name: "headphones"; size: 64; color: Theme.accent; Layout.alignment: Qt.AlignHCenter }
        PlainText {
            text: qsTr("You are listening to the meeting through this device.")
            font.pixelSize: Theme.fontLarge
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
        PlainText {
            text: qsTr("To speak, choose Telephone and call in with your PIN.")
            color: Theme.textMuted
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
    }
    ConferenceCallInfoSkin {
        visible: skin.host.selectedTab === 1
        host: skin.host.cci
        choiceShown: false
        Layout.alignment: Qt.AlignHCenter
    }
    Item { Layout.fillHeight: true }
    TouchButton {
        objectName: "btnClose"; text: qsTr("Close"); Layout.alignment: Qt.AlignRight
        onClicked: skin.host.pressClose()
    }
}
