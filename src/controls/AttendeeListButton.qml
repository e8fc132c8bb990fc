import QtQuick
import Velmora.Controls

// An icon button of an attendee row: the icon alone, with a drop shadow in
// every state, dimmed at rest. Its tip hangs below it, running to the right.
ButtonSkinBase {
    id: skin
    required property ControlButton host
    control: host
    property color chromeColor: Theme.textOnDark
    readonly property int skinState: host.skinState

    objectName: "attendeeListButton"
    implicitWidth: Math.max(21, icon.implicitWidth)
    implicitHeight: Math.max(21, icon.implicitHeight)
    opacity: skinState === ControlButton.Disabled || skinState === ControlButton.DisabledAndSelected
             ? Theme.opacityDisabled : 1

    tooltip.active: true
    tooltip.direction: "top left"
    tooltip.offsetX: -10
    tooltip.offsetY: 28

    EffectIcon {
        id: icon
        objectName: "iconDisplay"
        anchors.centerIn: parent
        name: skin.host.icon
        size: 20
        color: skin.chromeColor
        opacity: skin.skinState === ControlButton.Up ? Theme.opacityResting : 1
        shadows: skin.skinState === ControlButton.OverAndSelected ? 2 : 1
        glow: skin.skinState === ControlButton.Down || skin.skinState === ControlButton.DownAndSelected
    }
}
