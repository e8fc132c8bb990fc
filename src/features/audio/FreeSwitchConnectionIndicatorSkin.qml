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

    Rectangle {
        objectName: "freeSwitchConnectionLight"
        anchors.centerIn: parent
        width: 16
        height: 16
        radius: 4
        color: skin.host.connected ? Theme.success : Theme.surfaceRaised
        border.color: Theme.divider
    }
    TooltipArea {
        anchors.fill: parent
        text: skin.Accessible.name
    }
    TapHandler { onTapped: skin.host.press() }
}
