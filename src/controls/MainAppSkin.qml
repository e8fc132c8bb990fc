import QtQuick
import Velmora.Controls

// The skin of the application: a background whose colour and opacity follow
// the `backgroundColor` and `backgroundAlpha` styles, the content, and, in
// the control-bar states, the control-bar area above the content.
Item {
    id: skin
    default property alias content: contentGroup.data
    property alias topContent: topGroup.data
    property alias controlBarContent: controlBarGroup.data
    property bool withControlBar: false
    // Styles.
    property color backgroundColor: "#ffffff"
    property real backgroundAlpha: 1
    readonly property string skinState: (enabled ? "normal" : "disabled") + (withControlBar ? "WithControlBar" : "")

    objectName: "mainAppSkin"
    opacity: enabled ? 1 : Theme.opacityDisabled

    Rectangle {
        objectName: "backgroundRect"
        anchors.fill: parent
        color: "transparent"
        Rectangle {
            objectName: "bgRectFill"
            anchors.fill: parent
            color: skin.backgroundColor
            opacity: skin.backgroundAlpha
        }
    }
    // Laid out with plain items: this skin is on screen from the first frame,
    // before anything else needs the layouts module.
    Item {
        objectName: "mainGroup"
        anchors.fill: parent
        Column {
            id: controlBarArea
            objectName: "controlBarArea"
            visible: skin.withControlBar
            width: parent.width
            Item {
                id: topGroup
                objectName: "topGroup"
                width: parent.width
                height: childrenRect.height
            }
            Item {
                id: controlBarGroup
                objectName: "controlBarGroup"
                width: parent.width
                height: childrenRect.height
            }
        }
        Item {
            id: contentGroup
            objectName: "contentGroup"
            y: skin.withControlBar ? controlBarArea.height : 0
            width: parent.width
            height: parent.height - y
        }
    }
}
