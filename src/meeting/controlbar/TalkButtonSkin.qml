pragma ComponentBehavior: Bound
import QtQuick
import Velmora.Controls

// The talk button: the bar's toggle look over a level display of two soft
// rings that swell with the bar's talk level and lie flat at 0.
Item {
    id: skin
    required property SessionControlToggleButton host
    required property real activityLevel

    objectName: "talkButtonSkin"
    implicitWidth: toggle.implicitWidth
    implicitHeight: 48

    Repeater {
        model: 2
        Rectangle {
            id: ring
            required property int index
            readonly property real level: skin.activityLevel
            objectName: "levelRing" + index
            readonly property real grow: level / 100 * (ring.index + 1) * 10
            anchors.centerIn: parent
            anchors.verticalCenterOffset: -7
            width: 24 + grow
            height: width
            radius: width / 2
            color: "transparent"
            border.width: 2
            border.color: Theme.success
            opacity: level > 0 ? 0.5 / (ring.index + 1) : 0
            Behavior on width { NumberAnimation { duration: Theme.durationNormal } }
        }
    }
    SessionControlToggleButtonSkin {
        id: toggle
        anchors.fill: parent
        host: skin.host
    }
}
