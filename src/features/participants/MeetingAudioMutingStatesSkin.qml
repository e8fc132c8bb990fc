pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import QtQuick.Layouts
import QtQuick.Controls.Basic as Basic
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
    Basic.CheckBox {
        objectName: "chkLock"; text: qsTr("Lock the room"); checked: skin.host.locked
        implicitHeight: Theme.touchTarget
        onToggled: skin.host.setLocked(checked)
    }
    Basic.CheckBox {
        objectName: "chkChimes"; text: qsTr("Play a chime when someone joins"); checked: skin.host.chimes
        implicitHeight: Theme.touchTarget
        onToggled: skin.host.setChimes(checked)
    }
    Basic.CheckBox {
        objectName: "chkPresenterPrivacy"; text: qsTr("Presenter privacy"); checked: skin.host.presenterPrivacy
        implicitHeight: Theme.touchTarget
        onToggled: skin.host.setPresenterPrivacy(checked)
    }
    TouchButton {
        objectName: "btnClose"; text: qsTr("Close"); Layout.alignment: Qt.AlignRight
        onClicked: skin.host.pressClose()
    }
}
