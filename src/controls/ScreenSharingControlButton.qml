import QtQuick
import Velmora.Controls

// An icon-only button over a shared screen: quiet at rest, full strength when
// touched or selected. It shows no tooltip of its own.
ButtonSkinBase {
    id: skin
    required property ControlButton host
    control: host
    property color chromeColor: Theme.textOnDark
    readonly property int skinState: host.skinState

    objectName: "screenSharingControlButton"
    implicitWidth: Math.max(21, icon.implicitWidth)
    implicitHeight: Math.max(21, icon.implicitHeight)
    opacity: skinState === ControlButton.Disabled || skinState === ControlButton.DisabledAndSelected
             ? Theme.opacityDisabled : 1

    Icon {
        id: icon
        objectName: "iconDisplay"
        anchors.centerIn: parent
        name: skin.host.icon
        color: skin.chromeColor
        opacity: skin.skinState === ControlButton.Up ? Theme.opacityQuiet : 1
    }
}
