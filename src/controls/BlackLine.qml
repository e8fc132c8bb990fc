import QtQuick
import Velmora.Controls

// A separator line with a solid stroke. It has no size of its own: its layout
// gives it its length.
Item {
    id: line
    // The stroke's colour.
    property color strokeColor: Theme.divider
    property int weight: 1

    objectName: "blackLine"
    implicitWidth: 0
    implicitHeight: 0
    Accessible.ignored: true

    Rectangle {
        objectName: "stroke"
        width: Math.max(parent.width, line.weight)
        height: Math.max(parent.height, line.weight)
        color: line.strokeColor
    }
}
