import QtQuick
import Velmora.Controls

// The mute button of an attendee row: the participant's muting icon at full
// strength whether resting, hovered or pressed. Its tip hangs below it.
ButtonSkinBase {
    id: skin
    required property ControlButton host
    control: host
    // Not tinted by the chrome colour: the row picks the icon and its colour.
    property color iconColor: Theme.textOnDark

    objectName: "attendeeListMuteButton"
    implicitWidth: Math.max(21, icon.implicitWidth)
    implicitHeight: Math.max(21, icon.implicitHeight)
    opacity: host.enabled ? 1 : Theme.opacityDisabled

    tooltip.active: true
    tooltip.direction: "top left"
    tooltip.offsetX: -8
    tooltip.offsetY: 28

    Icon {
        id: icon
        objectName: "iconDisplay"
        anchors.centerIn: parent
        name: skin.host.icon
        size: 20
        color: skin.iconColor
    }
}
