import QtQuick
import Velmora.Controls

// A check box inside a dialog: an always visible box, the check mark, a
// highlight while hovered or pressed, and the label. Pressing an unticked box
// shows the mark while the finger is down. The drawing keeps its fixed size;
// the touch area around it is the usual 44 pixels.
ButtonSkinBase {
    id: skin
    required property ControlButton host
    control: host
    readonly property int skinState: host.skinState
    readonly property bool disabled: skinState === ControlButton.Disabled
                                     || skinState === ControlButton.DisabledAndSelected
    readonly property bool markShown: skinState === ControlButton.Down
                                      || skinState >= ControlButton.UpAndSelected
    readonly property bool highlighted: skinState === ControlButton.Over || skinState === ControlButton.Down
                                        || skinState === ControlButton.OverAndSelected
                                        || skinState === ControlButton.DownAndSelected

    objectName: "modalDialogCheckBox"
    showFocusRing: false
    width: 134
    height: 16
    implicitWidth: width
    implicitHeight: height

    Rectangle {
        objectName: "highlight"
        visible: skin.highlighted
        anchors.fill: box
        anchors.margins: -3
        radius: 5
        color: Theme.accent
        opacity: 0.18
    }
    Rectangle {
        id: box
        objectName: "box"
        width: 16; height: 16
        radius: 3
        color: skin.markShown ? Theme.accent : Theme.dialog
        border.width: 1
        border.color: skin.markShown ? Theme.accentPressed : Theme.textMuted
        opacity: skin.disabled ? Theme.opacityDisabled : 1
        Icon {
            objectName: "checkMark"
            name: "check"
            size: 14
            anchors.centerIn: parent
            visible: skin.markShown
            color: Theme.textOnAccent
        }
        Rectangle {
            visible: skin.activeFocus
            anchors.fill: parent
            anchors.margins: -3
            radius: 5
            color: "transparent"
            border.color: Theme.accent
            border.width: 2
        }
    }
    Text {
        objectName: "labelDisplay"
        anchors { left: box.right; leftMargin: Theme.spacingSmall; right: parent.right; verticalCenter: box.verticalCenter }
        // Our own labels, with simple markup; never outside text.
        text: skin.host.label
        textFormat: Text.StyledText
        elide: Text.ElideRight
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
        color: Theme.text
        opacity: skin.disabled ? Theme.opacityDisabled : 1
    }
}
