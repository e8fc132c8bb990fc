import QtQuick
import QtQuick.Controls.Basic as Basic
import Velmora.Controls

// The look of lists: a content fill, an optional border that insets the fill
// and the items by one pixel, and a scrolling group of items. `dropIndicator`
// makes the mark that shows where a dragged item would land.
Item {
    id: skin
    property alias model: dataGroup.model
    property alias delegate: dataGroup.delegate
    property alias currentIndex: dataGroup.currentIndex
    // What a screen reader calls the list.
    property string accessibleName
    readonly property alias dataGroup: dataGroup
    // Styles.
    property bool borderVisible: false
    property color borderColor: Theme.divider
    property real borderAlpha: 1
    property color contentBackgroundColor: Theme.surface
    readonly property int inset: borderVisible ? 1 : 0
    property Component dropIndicator: Item {
        objectName: "dropIndicator"
        implicitWidth: 3
        implicitHeight: 3
        width: 3
        height: 3
        Rectangle { anchors.fill: parent; color: Theme.accent }
    }

    objectName: "listSkin"
    implicitWidth: 112
    implicitHeight: 112
    opacity: enabled ? 1 : Theme.opacityDisabled

    Rectangle {
        objectName: "background"
        anchors.fill: parent
        anchors.margins: skin.inset
        color: "transparent"
        Rectangle {
            objectName: "bgFill"
            anchors.fill: parent
            color: skin.contentBackgroundColor
        }
    }
    Item {
        objectName: "border"
        visible: skin.borderVisible
        anchors.fill: parent
        Rectangle {
            objectName: "borderStroke"
            anchors.fill: parent
            color: "transparent"
            border.width: 1
            border.color: skin.borderColor
            opacity: skin.borderAlpha
        }
    }
    Item {
        objectName: "scroller"
        anchors.fill: parent
        anchors.margins: skin.inset
        clip: true
        ListView {
            id: dataGroup
            objectName: "dataGroup"
            anchors.fill: parent
            boundsBehavior: Flickable.StopAtBounds
            Accessible.role: Accessible.List
            Accessible.name: skin.accessibleName
            Basic.ScrollBar.vertical: Basic.ScrollBar {}
        }
    }
}
