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
    // One size for both tabs, so the dialog stays put when the tab changes;
    // never past the window.
    implicitWidth: 525
    implicitHeight: 575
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
    PlainText {
        visible: skin.host.selectedTab === 0
        text: qsTr("You are listening online. To speak, call in by telephone.")
        Layout.fillWidth: true
    }
    ConferenceCallInfoSkin {
        visible: skin.host.selectedTab === 1
        host: skin.host.cci
        choiceShown: false
        Layout.alignment: Qt.AlignHCenter
    }
    Item { Layout.fillHeight: true } // the buttons stand at the bottom, the content at the top
    TouchButton {
        objectName: "btnClose"; text: qsTr("Close"); Layout.alignment: Qt.AlignRight
        onClicked: skin.host.pressClose()
    }
}
