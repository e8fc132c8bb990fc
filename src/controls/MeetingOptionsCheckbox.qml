import QtQuick
import Velmora.Controls

// A check box of the meeting options: a box with a check mark and its label.
// The focus ring goes around the box alone.
ButtonSkinBase {
    id: skin
    required property ControlButton host
    control: host
    readonly property int skinState: host.skinState
    readonly property bool checked: skinState >= ControlButton.UpAndSelected
    readonly property bool over: skinState === ControlButton.Over || skinState === ControlButton.OverAndSelected
    readonly property bool down: skinState === ControlButton.Down || skinState === ControlButton.DownAndSelected

    objectName: "meetingOptionsCheckbox"
    showFocusRing: false
    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(Theme.touchTarget, row.implicitHeight)
    opacity: skinState === ControlButton.Disabled || skinState === ControlButton.DisabledAndSelected
             ? Theme.opacityDisabled : 1

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.spacing
        Rectangle {
            id: box
            objectName: "box"
            width: 20; height: 20
            radius: 4
            anchors.verticalCenter: parent.verticalCenter
            color: skin.checked ? Theme.accent
                 : skin.down ? Qt.darker(Theme.dialogSunken, 1.12)
                 : skin.over ? Qt.darker(Theme.dialogSunken, 1.05) : Theme.dialog
            border.width: skin.down ? 2 : 1
            border.color: skin.checked ? Theme.accentPressed : skin.down ? Theme.textMuted : Theme.dialogBorder
            // In place of the highlight, an inner shadow along the edges while pressed.
            Rectangle {
                objectName: "innerShadow"
                visible: skin.down
                anchors.fill: parent
                anchors.margins: 2
                radius: 2
                color: "transparent"
                border.color: Theme.shadow
                opacity: 0.12
            }
            Icon {
                objectName: "checkMark"
                name: "check"
                size: 18
                anchors.centerIn: parent
                visible: skin.checked
                color: Theme.textOnAccent
            }
            Rectangle {
                objectName: "boxFocusRing"
                visible: skin.activeFocus
                anchors.fill: parent
                anchors.margins: -3
                radius: 6
                color: "transparent"
                border.color: Theme.accent
                border.width: 2
            }
        }
        PlainText {
            objectName: "labelDisplay"
            text: skin.host.label
            anchors.verticalCenter: parent.verticalCenter
            wrapMode: Text.NoWrap
        }
    }
}
