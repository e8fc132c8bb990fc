import QtQuick
import Velmora.ControlBar

// Draws the bar's flights over the whole meeting screen: each one a snapshot
// of its panel, taken once, that moves, resizes and fades, then goes away,
// also when the panel itself is gone meanwhile (a dialog that closed).
Item {
    id: layer
    required property PL_SessionControl bar
    objectName: "dockFlightLayer"
    z: 1000

    Component {
        id: flight
        ShaderEffectSource {
            id: holder
            property rect from
            property rect to
            property real fromOpacity: 1
            property real toOpacity: 0
            property int duration: 1000
            live: false
            hideSource: false
            x: from.x; y: from.y; width: from.width; height: from.height
            opacity: fromOpacity
            // A panel that goes before its flight ends leaves a still of it behind.
            property url still
            Image {
                anchors.fill: parent
                source: holder.still
                visible: holder.sourceItem === null
            }
            ParallelAnimation {
                running: true
                NumberAnimation { target: holder; property: "x"; to: holder.to.x; duration: holder.duration; easing.type: Easing.InOutCubic }
                NumberAnimation { target: holder; property: "y"; to: holder.to.y; duration: holder.duration; easing.type: Easing.InOutCubic }
                NumberAnimation { target: holder; property: "width"; to: holder.to.width; duration: holder.duration; easing.type: Easing.InOutCubic }
                NumberAnimation { target: holder; property: "height"; to: holder.to.height; duration: holder.duration; easing.type: Easing.InOutCubic }
                NumberAnimation { target: holder; property: "opacity"; to: holder.toOpacity; duration: holder.duration }
                onFinished: holder.destroy()
            }
        }
    }

    Connections {
        target: layer.bar
        function onFlightRequested(source, from, to, fromOpacity, toOpacity, durationMs) {
            const holder = flight.createObject(layer, { sourceItem: source, from: from, to: to,
                                                        fromOpacity: fromOpacity, toOpacity: toOpacity,
                                                        duration: durationMs })
            source.grabToImage(result => { if (holder) holder.still = result.url })
        }
    }
}
