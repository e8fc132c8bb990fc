import QtQuick
import Velmora.Controls

// The ring of ticks of a Spinner. Each lit tick flashes and fades back to
// rest; the skin tells its host whether it is on screen, so a hidden ring
// stops turning.
Item {
    id: skin
    required property Spinner host

    objectName: "spinner"
    implicitWidth: host.size
    implicitHeight: host.size
    Accessible.role: Accessible.ProgressBar
    Accessible.name: qsTr("In progress")

    Binding {
        target: skin.host
        property: "shown"
        value: skin.visible && skin.Window.window !== null && skin.Window.window.visible
    }
    Component.onDestruction: skin.host.shown = false

    // One tick: a straight line with half-disc ends, turned to its angle. It
    // rests dim and fades back to rest after it has been lit.
    component Tick: Rectangle {
        id: tick
        required property var modelData
        readonly property real dx: modelData.x2 - modelData.x1
        readonly property real dy: modelData.y2 - modelData.y1

        width: modelData.width
        height: Math.sqrt(dx * dx + dy * dy) + width
        radius: width / 2
        x: (modelData.x1 + modelData.x2) / 2 - width / 2
        y: (modelData.y1 + modelData.y2) / 2 - height / 2
        rotation: Math.atan2(dx, -dy) * 180 / Math.PI
        antialiasing: true
        color: modelData.color
        opacity: 0.1

        function fade(ms: int) {
            fading.stop()
            fading.duration = ms
            fading.start()
        }
        NumberAnimation { id: fading; target: tick; property: "opacity"; from: 1; to: 0.1 }
    }

    Repeater {
        id: ring
        model: skin.host.ticks
        delegate: Tick {}
    }
    Connections {
        target: skin.host
        function onTickLit(index: int, fadeMs: int) {
            const tick = ring.itemAt(index) as Tick
            if (tick)
                tick.fade(fadeMs)
        }
    }
}
