import QtQuick
import Velmora.Controls
import Velmora.Audio

// The connection light: a 32 pixel box on the bar that shows the state of the
// telephone leg, a handset in it to say what it is about and a lamp in its
// corner for the state; the touch area around it is a full target.
Item {
    id: skin
    required property FreeSwitchConnectionIndicator host
    readonly property color lampColor: host.connected ? Theme.success : Theme.textMutedOnDark

    objectName: "fsIndicator"
    implicitWidth: Theme.touchTarget
    implicitHeight: Theme.touchTarget
    Accessible.role: Accessible.Button
    Accessible.name: host.connected ? qsTr("Telephone connected") : qsTr("Telephone not connected: dial in")
    Accessible.onPressAction: skin.host.press()

    Rectangle {
        objectName: "freeSwitchConnectionLight"
        anchors.centerIn: parent
        width: 32
        height: 32
        radius: Theme.radiusSmall
        color: tap.pressed ? Theme.barButtonMarker : hover.hovered ? Theme.surfaceHover : Theme.surfaceRaised
        border.width: 1
        border.color: skin.host.connected ? Theme.success : Theme.divider

        // Up and to the left a little, clear of the lamp.
        Icon {
            anchors.centerIn: parent
            anchors.horizontalCenterOffset: -2
            anchors.verticalCenterOffset: -2
            name: skin.host.connected ? "phone_in_talk" : "phone"
            size: 16
            color: skin.host.connected ? Theme.textOnDark : Theme.textMutedOnDark
        }
        // The lamp: hollow while no telephone leg is up, lit once one is.
        Rectangle {
            objectName: "lamp"
            anchors { right: parent.right; bottom: parent.bottom; margins: 3 }
            width: 8
            height: 8
            radius: 4
            color: skin.host.connected ? skin.lampColor : Theme.surfaceRaised
            border.width: 1.5
            border.color: skin.lampColor
        }
    }
    TooltipArea {
        anchors.fill: parent
        text: skin.host.connected ? qsTr("Your telephone is connected to the meeting.")
                                  : qsTr("Telephone not connected.<br/>Tap to dial in by telephone.")
    }
    HoverHandler { id: hover }
    ButtonTapHandler { id: tap; onClicked: skin.host.press() }
}
