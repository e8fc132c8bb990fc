import QtQuick
import Velmora.Controls
import Velmora.Webcams

// The webcam strip: every tile where the strip's layout puts it, fading in
// as it arrives.
Item {
    id: skin
    required property VideoContainer host

    objectName: "vidContainer"
    implicitHeight: 120
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Webcams")

    Repeater {
        model: skin.host
        delegate: ParticipantDisplaySkin {
            id: tileSkin
            required property QtObject tile
            required property int index
            // The places change with the number of tiles and the strip's state too.
            readonly property rect place: {
                void skin.host.count;
                void skin.host.sizeState;
                return skin.host.tileRect(tileSkin.index, skin.width, skin.height);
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
