import QtQuick
import Velmora.Controls
import Velmora.Audio

// The connection light: a small box in the bar, wrapped in a full touch target.
Item {
    id: skin
    required property FreeSwitchConnectionIndicator host

    objectName: "fsIndicator"
    implicitWidth: Theme.touchTarget
    implicitHeight: Theme.touchTarget
    Accessible.role: Accessible.Button
    Accessible.name: host.connected ? qsTr("Phone audio connected") : qsTr("Dial in by telephone")

    // A status light: hollow while no network-audio leg is up, filled once one is.
    Rectangle {
        objectName: "freeSwitchConnectionLight"
        anchors.centerIn: parent
        width: 10
        height: 10
        radius: 5
        color: skin.host.connected ? Theme.success : "transparent"
        border.width: 2
        border.color: skin.host.connected ? Theme.success : Theme.textMutedOnDark
    }
    TooltipArea {
        anchors.fill: parent
        text: skin.Accessible.name
    }
    ButtonTapHandler { onClicked: skin.host.press() }
}
