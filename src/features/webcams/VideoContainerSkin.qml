pragma ComponentBehavior: Bound
import QtQuick
import Velmora.Controls
import Velmora.Webcams

// The webcam strip: every tile where the strip's layout puts it, fading in
// as it arrives.
Item {
    id: strip
    required property VideoContainer host
    // How many tiles the strip holds.
    readonly property int tileCount: host.count

    objectName: "vidContainer"
    implicitHeight: 120
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Webcams")

    // Above shared content a little room separates the tiles from the content.
    Item {
        id: spacer
        objectName: "smallSizeSpacer"
        width: strip.width
        height: strip.host.sizeState === VideoContainer.SmallSize ? Theme.spacingSmall : 0
        visible: height > 0
    }

    Item {
        id: tileGroup
        objectName: "tileGroup"
        y: spacer.height
        width: strip.width
        height: strip.height - spacer.height

        Repeater {
            model: strip.host
            delegate: ParticipantDisplaySkin {
                id: tileSkin
                required property QtObject tile
                required property int index
                // The places change with the number of tiles and with the layout.
                readonly property rect place: {
                    void strip.host.count;
                    void strip.host.layout;
                    return strip.host.tileRect(tileSkin.index, tileGroup.width, tileGroup.height);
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
}
