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
    Item {
        objectName: "glow"
        visible: effect.glow
        anchors.centerIn: parent
        width: effect.size * 1.4
        height: width
        Rectangle {
            anchors.centerIn: parent
            width: parent.width; height: width; radius: width / 2
            color: effect.glowColor
            opacity: 0.1
        }
        Rectangle {
            anchors.centerIn: parent
            width: parent.width * 0.82; height: width; radius: width / 2
            color: effect.glowColor
            opacity: 0.16
        }
        Rectangle {
            anchors.centerIn: parent
            width: parent.width * 0.64; height: width; radius: width / 2
            color: effect.glowColor
            opacity: 0.22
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
