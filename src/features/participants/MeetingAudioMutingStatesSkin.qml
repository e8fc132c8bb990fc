pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import QtQuick.Layouts
import Velmora.Controls
import Velmora.Participants

// The meeting options: three audio modes, each with its line, and the room's switches.
ModalDialogFrame {
    id: skin
    required property MeetingAudioMutingStates host
    dialog: host

    objectName: "meetingOptions"
    // Never past the window: on a narrow screen the mode buttons share what there is.
    implicitWidth: 650
    width: Math.min(implicitWidth, Window.width - 2 * Theme.spacing)
    onCloseRequested: host.pressClose()

    RowLayout {
        objectName: "btnBarMuteStates"
        spacing: Theme.spacingSmall
        Repeater {
            model: [qsTr("Everyone unmuted"), qsTr("Questions and answers"), qsTr("Listen only")]
            TouchButton {
                required property int index
                required property string modelData
                objectName: "modeButton" + index
                text: modelData
                kind: skin.host.selectedIndex === index ? TouchButton.Kind.Primary : TouchButton.Kind.Secondary
                // Three equal buttons, narrower together where the window is.
                Layout.fillWidth: true
                Layout.preferredWidth: 200
                onClicked: skin.host.chooseMode(index)
            }
        }
    }
    PlainText { objectName: "modeDescription"; text: skin.host.description; Layout.fillWidth: true }
    // The room's switches, each a check box whose box alone takes the focus ring.
    component OptionBox: MeetingOptionsCheckbox {
        id: box
        required property string text
        required property bool on
        signal switched(bool on)
        host: ControlButton {
            toggles: true
            label: box.text
            selected: box.on
            onClicked: box.switched(selected)
        }
    }
    OptionBox {
        objectName: "chkLock"; text: qsTr("Lock the room"); on: skin.host.locked
        onSwitched: (on) => skin.host.setLocked(on)
    }
    OptionBox {
        objectName: "chkChimes"; text: qsTr("Play a chime when someone joins"); on: skin.host.chimes
        onSwitched: (on) => skin.host.setChimes(on)
    }
    OptionBox {
        objectName: "chkPresenterPrivacy"; text: qsTr("Presenter privacy"); on: skin.host.presenterPrivacy
        onSwitched: (on) => skin.host.setPresenterPrivacy(on)
    }
    TouchButton {
        objectName: "btnClose"; text: qsTr("Close"); Layout.alignment: Qt.AlignRight
        onClicked: skin.host.pressClose()
    }
}
