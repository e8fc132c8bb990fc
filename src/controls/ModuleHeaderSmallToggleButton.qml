import QtQuick
import Velmora.Controls

// A small toggle button that shows only its icon: dimmed at rest, bright when
// selected. Its tip points left and lies to the right of it.
ButtonSkinBase {
    id: skin
    required property ControlButton host
    control: host
    property color chromeColor: Theme.textOnDark
    readonly property int skinState: host.skinState

    objectName: "moduleHeaderSmallToggleButton"
    implicitWidth: Math.max(21, icon.implicitWidth)
    implicitHeight: Math.max(21, icon.implicitHeight)
    opacity: skinState === ControlButton.Disabled || skinState === ControlButton.DisabledAndSelected
             ? Theme.opacityDisabled : 1

    tooltip.active: true
    tooltip.direction: "left"

    EffectIcon {
        id: icon
        objectName: "iconDisplay"
        anchors.centerIn: parent
        name: skin.host.icon
        size: 20
        color: skin.chromeColor
        opacity: skin.skinState === ControlButton.Up ? Theme.opacityResting : 1
        shadows: skin.skinState === ControlButton.Down || skin.skinState === ControlButton.DownAndSelected ? 1
               : skin.skinState === ControlButton.OverAndSelected ? 2 : 0
        glow: skin.skinState === ControlButton.Down || skin.skinState === ControlButton.DownAndSelected
    }
}
