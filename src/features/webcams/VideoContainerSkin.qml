pragma ComponentBehavior: Bound
import QtQuick
import Velmora.Controls
import Velmora.Webcams

// The webcam strip: every tile where the strip's layout puts it, fading in
// as it arrives.
Item {
    id: strip
    required property VideoContainer host

    objectName: "vidContainer"
    implicitHeight: 120
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Webcams")

    Repeater {
        model: strip.host
        delegate: ParticipantDisplaySkin {
            id: tileSkin
            required property QtObject tile
            required property int index
            // The places change with the number of tiles and the strip's state too.
            readonly property rect place: {
                void strip.host.count;
                void strip.host.sizeState;
                return strip.host.tileRect(tileSkin.index, strip.width, strip.height);
            }

            host: tileSkin.tile as ParticipantDisplay
            x: place.x
            y: place.y
            width: place.width
            height: place.height
            opacity: 0
            Component.onCompleted: opacity = 1
            Behavior on opacity {
                NumberAnimation { duration: Theme.durationSlow }
            }
        }
    }
}
