import QtQuick
import Velmora.Controls

// An icon of the icon font with the looks the button skins give it: up to two
// soft drop shadows beneath it and a glow around it.
Item {
    id: effect
    required property string name
    property int size: Theme.iconSize
    property color color: Theme.textOnDark
    property int shadows: 0
    property bool glow: false
    property color glowColor: Theme.accent

    implicitWidth: size
    implicitHeight: size

    // The glow: a halo of rings that fade outwards.
    Repeater {
        model: 3
        Rectangle {
            required property int index
            objectName: index === 0 ? "glow" : ""
            visible: effect.glow
            anchors.centerIn: parent
            width: effect.size * (0.9 + 0.25 * index)
            height: width
            radius: width / 2
            color: effect.glowColor
            opacity: 0.22 - 0.06 * index
        }
    }
    Icon {
        objectName: "dropShadow"
        name: effect.name
        size: effect.size
        visible: effect.shadows > 0
        color: Theme.shadow
        opacity: 0.45
        x: 0; y: 1.5
    }
    Icon {
        objectName: "secondDropShadow"
        name: effect.name
        size: effect.size
        visible: effect.shadows > 1
        color: Theme.shadow
        opacity: 0.3
        x: 0; y: 3
    }
    Icon {
        objectName: "iconGlyph"
        name: effect.name
        size: effect.size
        color: effect.color
    }
}
