import QtQuick
import Velmora.Controls

// The frame of a group of bar controls: 48 high, a lighter upper and a
// darker lower band under the content, drawn at half strength when disabled.
Item {
    id: skin
    property bool disabled: false
    default property alias content: contentGroup.data

    objectName: "bottomSkinnableContainer"
    implicitHeight: 48
    state: disabled ? "disabled" : "normal"
    states: [
        State { name: "normal" },
        State { name: "disabled"; PropertyChanges { skin.opacity: 0.5 } }
    ]

    Rectangle {
        objectName: "backgroundTop"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: parent.height / 2
        color: Theme.barButtonHover
    }
    Rectangle {
        objectName: "backgroundBottom"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: parent.height / 2
        color: Theme.surface
    }
    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusSmall
        color: "transparent"
        border.color: Theme.divider
    }
    Item {
        id: contentGroup
        objectName: "contentGroup"
        anchors.fill: parent
    }
}
